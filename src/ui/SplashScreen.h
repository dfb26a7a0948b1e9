#pragma once

#include <QWidget>

class QProgressBar;

namespace picturon::ui {

// The window shown while the program starts: its name over a painted background and
// a gauge of the start-up's progress.
class SplashScreen : public QWidget {
public:
    SplashScreen();
    // Sets the gauge and repaints at once, without waiting for the event loop.
    void SetProgress(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QProgressBar* Gauge_;
};

} // namespace picturon::ui
