#pragma once

#include "BackgroundJob.h"
#include "Bitmap.h"
#include "Frames.h"
#include "GallerySettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// The five colour shapes of the Colors page.
enum class ColorShape { Top, Left, Center, Bottom, Background };

// Which buttons of the settings dialog can be pressed.
struct GalleryDialogButtons {
    bool CreateStart = false, CreateCancel = false;
    bool FtpStart = false, FtpCancel = false;
    bool FtpTest = false; // the FTP page's "Test connection"
    bool Back = true;
    bool Publish = false; // its Cancel is the FTP page's
    // Why a button cannot be pressed, shown as its hint; empty while it can.
    std::string CreateStartHint, FtpStartHint, PublishHint, FtpTestHint;
    std::string CreateCancelHint, FtpCancelHint, BackHint;
    friend bool operator==(const GalleryDialogButtons&, const GalleryDialogButtons&) = default;
};

// The gallery settings dialog as its rules see it: controls addressed by what they hold,
// and the few questions only the window can ask. Its jobs (the create run, the upload)
// run off the interface thread.
class GalleryDialogView : public JobRunner {
public:
    // Applies the translation script in use to the window.
    virtual void Translate() = 0;
    virtual std::string Caption(const std::string& control) const = 0;
    virtual void SetCaption(const std::string& control, const std::string& caption) = 0;
    // Shows the page panel of that name with the title above it; hides the others.
    virtual void ShowSettingsPage(const std::string& panel, const std::string& title) = 0;

    // Every setting into its control, and back.
    virtual void ShowSettings(const GallerySettings& settings) = 0;
    virtual GallerySettings FieldSettings() const = 0;
    // The FTP password alone, when the keyring answers after the dialog has opened.
    virtual void ShowPassword(const std::string& password) = 0;
    virtual bool ShowLogAfterTransfer() const = 0;
    // The upload's "Send everything" box: also the files the server holds already.
    virtual bool SendEverything() const { return false; }
    // The Create page's "Make everything again" box: every picture made anew.
    virtual bool MakeEverything() const { return false; }
    // "3 sent, 226 unchanged, 1 removed" after an upload that reached its end, else empty.
    virtual void ShowUploadCounts(const std::string& counts) { static_cast<void>(counts); }
    // What the connection test found, one line.
    virtual void ShowConnectionTest(const std::string& line) { static_cast<void>(line); }
    // Chooses the upload protocol of that row of the table.
    virtual void ShowProtocol(int protocol) { static_cast<void>(protocol); }

    virtual void ShowFrameList(const std::vector<std::string>& frames) = 0;
    virtual void SelectFrame(int index) = 0;
    // The frame list and the preview, shown for a graphic frame only.
    virtual void ShowFrameChoice(bool shown) = 0;
    // One of the eight preview pieces (in the order of FramePieces); an empty picture
    // for a piece that could not be loaded.
    virtual void ShowFramePiece(int piece, const Bitmap& picture, PiecePlace place) = 0;
    virtual void SetShapeColor(ColorShape shape, std::int32_t color) = 0;
    virtual void ShowBackgroundPicture(const TJPEGImage& picture) = 0;

    virtual void SetButtons(const GalleryDialogButtons& buttons) = 0;
    virtual void SetCreateProgress(int percent) = 0;
    virtual void SetUploadProgress(int percent) = 0;

    // The colour dialog opened with initial (a plain colour); none when cancelled.
    virtual std::optional<std::int32_t> ChooseColor(std::int32_t initial) = 0;
    // A picture file for the background; empty when cancelled.
    virtual std::filesystem::path ChooseBackgroundPicture() = 0;
    // Opens a page or file with the desktop's program for it.
    virtual void OpenDocument(const std::filesystem::path& file) = 0;
};

} // namespace picturon
