/*
 * A framed colour swatch that acts as a button: a click with any mouse button, Space, Return or
 * Enter, or a screen reader's press action each calls OnClick. SetColor resolves the colour number
 * to RGB, paints it as the window background and reports through OnChanged. The accessibility
 * factory is installed once, by the first shape made.
 */
#include "settings/ColorShape.h"

#include "SystemColors.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOption>
#include <QStylePainter>

namespace picturon::ui {

namespace {

// A screen reader meets a shape as the button it is, and can press it.
class AccessibleColorShape : public QAccessibleWidget {
public:
    explicit AccessibleColorShape(ColorShapeWidget* shape)
        : QAccessibleWidget(shape, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        auto* shape = static_cast<ColorShapeWidget*>(widget());
        // The press action does nothing while the shape is disabled or has no handler.
        if (action == pressAction() && shape->OnClick && shape->isEnabled())
            shape->OnClick();
    }
};

QAccessibleInterface* ColorShapeAccessible(const QString&, QObject* object) {
    // Null for other objects lets Qt ask its other factories.
    if (auto* shape = dynamic_cast<ColorShapeWidget*>(object))
        return new AccessibleColorShape(shape);
    return nullptr;
}

} // namespace

ColorShapeWidget::ColorShapeWidget(QWidget* parent) : QFrame(parent) {
    // The function-local static runs installFactory only on the first construction.
    static const bool accessible = (QAccessible::installFactory(ColorShapeAccessible), true);
    (void)accessible;
    setFrameShape(QFrame::Box);
    // Auto fill makes the Window colour that SetColor sets the visible fill.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ColorShapeWidget::SetColor(std::int32_t color) {
    Color_ = color;
    const Rgb rgb = ResolveColor(color);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(rgb.R, rgb.G, rgb.B));
    setPalette(palette);
    if (OnChanged)
        OnChanged();
}

void ColorShapeWidget::mousePressEvent(QMouseEvent*) {
    // Any button, as on the shapes of the Colors page.
    if (OnClick)
        OnClick();
}

void ColorShapeWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Without a handler these keys go to QFrame, as all other keys do.
    if (OnClick && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        OnClick();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ColorShapeWidget::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Inset by 2 pixels inside the contents, so the focus frame stays clear of the box frame.
    focus.rect = contentsRect().adjusted(2, 2, -2, -2);
    focus.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace picturon::ui
