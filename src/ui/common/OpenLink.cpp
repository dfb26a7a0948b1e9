/*
 * Trims the link's text, maps it through LinkTarget and hands the resulting address to the
 * desktop.
 */
#include "common/OpenLink.h"

#include "WebAddresses.h"

#include <QDesktopServices>
#include <QUrl>

namespace picturon::ui {

void OpenLink(const QString& text) {
    QDesktopServices::openUrl(
        QUrl(QString::fromStdString(LinkTarget(text.trimmed().toStdString()))));
}

} // namespace picturon::ui
