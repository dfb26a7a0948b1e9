#include "EditorPage.h"

#include <QApplication>
#include <QProgressBar>
#include <QVBoxLayout>

namespace picturon::ui {

EditorPage::EditorPage(QWidget* parent, ControlRegistry& controls) {
    Panel = controls.Add(new QWidget(parent), "pnlMainGallery", ControlKind::Panel);
    Progress = controls.Add(new QProgressBar(Panel), "gauProgress", ControlKind::Panel);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    auto* column = new QVBoxLayout(Panel);
    column->addStretch();
    column->addWidget(Progress);
}

void EditorPage::SetProgress(int percent) {
    Progress->setValue(percent);
    Progress->repaint();
}

void EditorPage::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void EditorPage::SetImportProgress(int value) {
    if (ImportProgress) {
        ImportProgress->setValue(value);
        ImportProgress->repaint();
    }
}

} // namespace picturon::ui
