#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace picturon::ui {

// Left and top so that the control sits in the middle of its parent (whole pixels,
// integer division; a control larger than its parent gets a negative position).
void CentreInParent(QWidget* control);

// A panel that tells when its size changed, so the window can place what it holds.
class ResizingPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A panel painted with a vertical gradient from top to bottom colour in the Classic look,
// plain in the System look.
class GradientPanel : public ResizingPanel {
public:
    GradientPanel(QColor top, QColor bottom, QWidget* parent = nullptr)
        : ResizingPanel(parent), Top_(top), Bottom_(bottom) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor Top_, Bottom_;
};

} // namespace picturon::ui
