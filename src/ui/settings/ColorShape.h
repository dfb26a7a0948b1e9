#pragma once

#include <QFrame>
#include <cstdint>
#include <functional>

namespace picturon::ui {

// A coloured rectangle the user clicks to choose its colour, or reaches with Tab and
// presses Space or Enter on; it holds the colour value (a system colour too) and paints
// what that value shows.
class ColorShapeWidget : public QFrame {
public:
    explicit ColorShapeWidget(QWidget* parent);

    std::int32_t Color() const { return Color_; }
    void SetColor(std::int32_t color);
    std::function<void()> OnClick;
    std::function<void()> OnChanged; // after every SetColor

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t Color_ = 0;
};

} // namespace picturon::ui
