#pragma once

#include "AppState.h"
#include "ConnectionTestJob.h"
#include "CreateJob.h"
#include "GalleryActions.h"
#include "GalleryDialogView.h"
#include "PasswordKeeper.h"
#include "Prompter.h"
#include "Publisher.h"
#include "TranslationScript.h"
#include "UploadJob.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// The rules of the gallery settings dialog: it reads the open gallery's settings into
// the window when it opens and writes them back when it closes, switches pages, lists
// and previews frames, checks the sizes, and runs the create run and the upload off the
// interface thread, enabling the buttons that fit what is going on.
class GalleryDialog {
public:
    struct Services {
        AppState& State;
        GalleryActions& Gallery; // stores the settings document
        GalleryDialogView& View;
        Prompter& Ask;
        const Translator& Texts;
        PasswordKeeper& Passwords;
    };
    struct Folders {
        std::filesystem::path Resources;  // holding "Frames" and "Data"
        std::filesystem::path DataFolder; // never a target
        std::filesystem::path HomeFolder; // never a target
        std::filesystem::path FtpLog;
    };

    GalleryDialog(Services services, Folders folders, int pageCount);
    ~GalleryDialog();
    GalleryDialog(const GalleryDialog&) = delete;
    GalleryDialog& operator=(const GalleryDialog&) = delete;

    // Prepares the window: page, frames, translation, settings, frame preview. A frame
    // that cannot be previewed is reported and the rest is still done.
    void FormCreate();
    // Back or the close box: writes every setting and stores the settings document; a
    // changed password goes to the keyring without waiting for it. False while a run or an
    // upload goes on: the dialog then stays open.
    bool FormClose();

    // A menu button: btnColors shows pnlColors, titled with the button's caption.
    void MenuButtonClick(const std::string& button);
    void TargetChanged(const std::string& target);
    void ServerChanged(const std::string& server);
    void FrameChoiceClick(int frame);
    // Loads and arranges the preview of the listed frame; raises when a piece cannot be
    // read, after showing those read before it.
    void FrameListClick(int index);
    void ColorShapeClick(ColorShape shape);
    void OpenBackgroundPictureClick();
    void CreateStartClick();
    void CreateCancelClick();
    void FtpStartClick();
    // Connects, logs in and checks trust and the remote folder, sending nothing; what it
    // found is one line on the FTP page.
    void TestConnectionClick();
    // Cancels the upload, the publish or the connection test under way.
    void FtpCancelClick();
    // Creates what changed and uploads it, in one step on the FTP page's gauge.
    void PublishClick();

    bool Working() const { return Creating_ || Uploading_ || Testing_ || Publish_.Running(); }
    const std::vector<std::string>& Frames() const { return Frames_; }

private:
    std::string Message(std::string_view key) const { return S_.Texts.LangText("Messages", key); }
    std::string ErrorCaption() const { return S_.Texts.LangText("Captions", "Error"); }
    void ReadSettings();
    // The keyring's password into the field, unless the user has typed one meanwhile.
    void AskPassword(const std::string& fromSettingsText);
    void KeepPassword(const std::string& typed);
    void UpdateButtons();
    // The create run of the fields' settings; none when a field is refused or the user
    // would not write among other files (both said to the user).
    std::optional<CreateJob::Inputs> CreateInputs();
    // Runs the job off the interface thread with its progress on its gauge.
    void Start(std::shared_ptr<BackgroundJob> job, bool& running,
               void (GalleryDialogView::*showProgress)(int), void (GalleryDialog::*finished)());
    void CreateFinished();
    void UploadFinished();
    void TestFinished();
    // For a server without TLS: asks whether to use plain FTP, and chooses it if so.
    bool SwitchedToPlainFtp(const std::string& problem);
    // The settings with the fingerprints accepted for the gallery, which no field shows.
    GallerySettings WithPins(GallerySettings settings) const {
        settings.CertificateFingerprint = Pins_.CertificateFingerprint;
        settings.HostKeyFingerprint = Pins_.HostKeyFingerprint;
        return settings;
    }

    Services S_;
    Folders F_;
    int PageCount_;
    std::vector<std::string> Frames_;
    std::string Target_;
    std::optional<std::int32_t> LastColor_;
    std::shared_ptr<CreateJob> Create_;
    std::shared_ptr<UploadJob> Upload_;
    std::shared_ptr<ConnectionTestJob> Test_;
    bool Creating_ = false, Uploading_ = false, Testing_ = false;
    std::string Server_;
    bool TargetHoldsSite_ = false; // the target folder holds a gallery Picturon created
    Publisher Publish_;
    bool PreviewCreated_ = false;
    ServerTrust Pins_;
    // The password field of this opening, shared with the keyring's answer, which may come
    // after the dialog has closed.
    struct PasswordField {
        std::string Shown;
        bool Answered = false;
        std::optional<std::string> Kept; // what the keyring holds, once it has answered
        bool Open = true;
        std::string KeepIfNone; // from the settings text: kept where the keyring holds none
    };
    std::shared_ptr<PasswordField> Password_;
};

} // namespace picturon
