/*
 * Keeps, on each widget that asks for it, the colours it has in the Classic look as a property
 * list of alternating colour roles and colours, and lays them on or off its palette by one
 * program-wide flag. SetClassicColors stores and applies at once; ApplyClassicColors must run
 * after SetClassicLook changes the flag so that every marked widget follows it.
 */
#include "ClassicColors.h"

#include <QApplication>
#include <QVariantList>
#include <QWidget>

namespace picturon::ui {

namespace {

bool Classic = false;
const char* const ColorsProperty = "classicColors";

void Apply(QWidget* widget) {
    if (!Classic) {
        // An empty palette resolves nothing: every colour comes from the parent again.
        widget->setPalette(QPalette());
        return;
    }
    QPalette palette = widget->palette();
    const QVariantList colors = widget->property(ColorsProperty).toList();
    // Pairs are read two at a time; an odd trailing entry is ignored.
    for (qsizetype i = 0; i + 1 < colors.size(); i += 2)
        palette.setColor(static_cast<QPalette::ColorRole>(colors[i].toInt()),
                         colors[i + 1].value<QColor>());
    widget->setPalette(palette);
}

} // namespace

bool ClassicLook() {
    return Classic;
}

void SetClassicLook(bool classic) {
    Classic = classic;
}

void SetClassicColors(QWidget* widget, std::initializer_list<ClassicColor> colors) {
    QVariantList stored;
    for (const auto& [role, color] : colors)
        stored << static_cast<int>(role) << color;
    widget->setProperty(ColorsProperty, stored);
    Apply(widget);
}

void ApplyClassicColors() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->property(ColorsProperty).isValid())
            Apply(widget);
        widget->update();
    }
}

} // namespace picturon::ui
