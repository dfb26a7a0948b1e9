#include "settings/ColorShape.h"

#include "SystemColors.h"

namespace picturon::ui {

ColorShapeWidget::ColorShapeWidget(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

void ColorShapeWidget::SetColor(std::int32_t color) {
    Color_ = color;
    const Rgb rgb = ResolveColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(rgb.R, rgb.G, rgb.B));
    setPalette(palette);
}

void ColorShapeWidget::mousePressEvent(QMouseEvent*) {
    // Any button, as on the shapes of the Colors page.
    if (OnClick)
        OnClick();
}

} // namespace picturon::ui
