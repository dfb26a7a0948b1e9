/*
 * Helpers for the window's panels: centring a control in its parent, passing size changes on to a
 * callback, and painting a top-to-bottom gradient only while the Classic look is on.
 */
#include "Panels.h"

#include "look/ClassicColors.h"

#include <QLinearGradient>
#include <QPainter>

namespace picturon::ui {

void CentreInParent(QWidget* control) {
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    // Example: parent 300 by 200 and control 101 by 50 give left 150 - 50 = 100 and top 100 - 25 =
    // 75.
    control->move(parent->width() / 2 - control->width() / 2,
                  parent->height() / 2 - control->height() / 2);
}

void ResizingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize();
}

void GradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!ClassicLook()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Top_);
    gradient.setColorAt(1, Bottom_);
    painter.fillRect(rect(), gradient);
}

} // namespace picturon::ui
