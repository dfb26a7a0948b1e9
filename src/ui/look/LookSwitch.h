#pragma once

#include "ProgramOptions.h"
#include "look/DesktopColorScheme.h"

#include <QPalette>
#include <QString>
#include <functional>

namespace picturon::ui {

// Puts the program's windows in a look and keeps the System look on the desktop's light or
// dark setting while the program runs.
class LookSwitch {
public:
    // Takes the style and colours the program started with: they are the Classic look.
    LookSwitch();

    void Choose(ProgramLook look);
    ProgramLook Look() const { return Look_; }
    // The style in use and whether the colours are dark.
    QString StyleName() const;
    // Called after every change of the look, so windows repaint what they draw themselves.
    std::function<void()> Applied;

private:
    void Apply();

    ProgramLook Look_ = ProgramLook::Classic;
    QString StartStyle_;
    QPalette StartPalette_;
    DesktopColorScheme Scheme_;
    bool Chosen_ = false;
};

} // namespace picturon::ui
