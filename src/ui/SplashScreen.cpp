/*
 * A frameless start-up window of fixed size that stays on top and is centred on the primary
 * screen. It paints a sky gradient, a bevel and the name with a shadow. It holds a 0–100 gauge
 * that SetProgress moves.
 */
#include "SplashScreen.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace picturon::ui {

SplashScreen::SplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SplashScreen");
    setFixedSize(326, 167);
    auto* holder = new QWidget(this);
    holder->setGeometry(76, 116, 178, 25);
    holder->setAutoFillBackground(true);
    QPalette white = holder->palette();
    white.setColor(QPalette::Window, Qt::white);
    holder->setPalette(white);
    Gauge_ = new QProgressBar(holder);
    Gauge_->setObjectName("Gauge");
    // The gauge is centred in its white holder: (178 - 161) / 2 = 8 pixels from the left and (25 -
    // 17) / 2 = 4 from the top.
    Gauge_->setGeometry((178 - 161) / 2, (25 - 17) / 2, 161, 17);
    Gauge_->setRange(0, 100);
    Gauge_->setValue(0);
    Gauge_->setTextVisible(false);
    QPalette blue = Gauge_->palette();
    blue.setColor(QPalette::Highlight, Qt::blue);
    Gauge_->setPalette(blue);
    // Without a primary screen the window keeps the position Qt gives it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void SplashScreen::SetProgress(int percent) {
    Gauge_->setValue(percent);
    // repaint() paints before it returns, so each new value shows even while the caller keeps the
    // thread busy with start-up work.
    repaint();
    Gauge_->repaint();
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x87, 0xCE, 0xEB));
    sky.setColorAt(1, QColor(0x1E, 0x3C, 0x78));
    painter.fillRect(rect(), sky);
    // A 2-pixel bevel around the panel.
    painter.setPen(QPen(Qt::white, 2));
    // A 2-pixel pen centred on these lines covers the two outermost rows and columns: white along
    // the top and left, dark grey along the bottom and right.
    painter.drawLine(1, 1, width() - 1, 1);
    painter.drawLine(1, 1, 1, height() - 1);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawLine(1, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
    QFont font("Arial");
    font.setPixelSize(35);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0)); // the shadow
    // The grey text is drawn first and four pixels lower, so the dark red text drawn over it
    // leaves a shadow showing below.
    painter.drawText(QRect(46, 28, 241, 39), Qt::AlignCenter, "Picturon");
    painter.setPen(QColor(0x80, 0, 0));
    painter.drawText(QRect(46, 24, 241, 39), Qt::AlignCenter, "Picturon");
}

} // namespace picturon::ui
