#pragma once

#include "ProgramOptions.h"

#include <filesystem>

namespace picturon {

// The window-layer steps of starting and ending the program.
class RunWindow {
public:
    virtual ~RunWindow() = default;

    virtual void ShowSplash() = 0;
    // Sets the splash gauge and repaints the splash at once.
    virtual void SetSplashProgress(int percent) = 0;
    virtual void CloseSplash() = 0;
    virtual void Pause(int milliseconds) = 0;
    virtual void AcceptDroppedFiles() = 0;
    // Shows the options read at start-up on the options page (check marks, menu side,
    // colours, language list), translates the main window, fills the help list and
    // loads the donation text.
    virtual void ApplyOptions(const ProgramOptions& options,
                              const std::filesystem::path& donationFile) = 0;
    // The flag entries, the page panels moved into the content area, the cut buffer.
    virtual void PreparePages() = 0;
    virtual void DockTitleBar() = 0;
    virtual void HideIdColumn() = 0;
    // After a language change: translates the main window and loads the donation text.
    virtual void ApplyLanguage(const std::filesystem::path& donationFile) = 0;
};

} // namespace picturon
