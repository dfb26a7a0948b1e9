/*
 * Starts publishing the open gallery from the editor. It checks that a target folder and server
 * are set and asks before writing among files Picturon did not write. It then builds the create
 * and upload requests, fetches the password, and hands both requests to Publish_. Of the
 * constructor's callbacks, one stores an accepted server fingerprint in the FTP section under a
 * key for each protocol, and the other switches the protocol to plain FTP; each then saves the
 * gallery settings. Waiting_ and CancelledWhileWaiting_ hold back a cancel made while the password
 * fetch is still pending.
 */
#include "EditorPublish.h"

#include "CreateRun.h"
#include "MessageFormat.h"

namespace picturon {

EditorPublish::EditorPublish(Services services, GalleryDialog::Folders folders)
    : S_(std::move(services)), F_(std::move(folders)),
      Publish_({S_.Jobs, S_.Ask, S_.Texts, S_.Progress, S_.Changed,
                [this](const ServerTrust& pins) {
                    // A server proven by host key stores its host-key fingerprint; any other proof
                    // stores the certificate fingerprint.
                    const std::string& fingerprint = pins.Protocol->Proof == ServerProof::HostKey
                                                         ? pins.HostKeyFingerprint
                                                         : pins.CertificateFingerprint;
                    S_.State.GalleryIni.WriteString("FTP", FingerprintKey(*pins.Protocol),
                                                    fingerprint);
                    S_.Gallery.SaveGallerySettings();
                },
                [this] {
                    S_.State.GalleryIni.WriteString("FTP", "Protocol", "FTP");
                    S_.Gallery.SaveGallerySettings();
                },
                S_.OpenFile}) {}

void EditorPublish::PublishClick(int pageCount) {
    // A run already in progress, or no open gallery, makes the click do nothing.
    if (Running() || S_.State.GalleryId.empty())
        return;
    const auto message = [this](std::string_view key) {
        return S_.Texts.LangText("Messages", key);
    };
    // The keyring is asked apart, as it may take its time.
    SessionPasswordStore askedApart;
    // The settings are read with a session-only password store; the real password arrives later
    // through Fetch.
    const GallerySettings settings =
        ReadGallerySettings(S_.State.GalleryIni, askedApart, S_.State.GalleryId);
    if (settings.TargetDirectory.empty() || settings.Server.empty()) {
        // When both settings are missing, only the target folder is asked for, as it is checked
        // first.
        S_.Ask.Inform(message(settings.TargetDirectory.empty()
                                  ? "Choose the target folder on the Create page first."
                                  : "Set the server on the FTP page first."),
                      "");
        return;
    }
    bool amongOtherFiles = false;
    if (CreateRun::NeedsConfirmation(settings.TargetDirectory)) {
        if (!S_.Ask.Confirm(FormatText(
                message("The folder \"%s\" holds files that Picturon did not write. Write the "
                        "gallery into it anyway? Only files with the gallery's own names are "
                        "replaced; nothing else is changed or removed."),
                {settings.TargetDirectory})))
            return;
        amongOtherFiles = true;
    }
    // Everything stays false and ProgramLanguage stays empty, as they are not given here.
    CreateJob::Inputs create{S_.State.GalleryDb().Path(),
                             S_.State.GalleryId,
                             S_.State.GalleryIni,
                             settings,
                             pageCount,
                             F_.Resources,
                             F_.HomeFolder,
                             F_.DataFolder,
                             amongOtherFiles};
    UploadRequest upload = TransferRequestFor(settings, settings.TargetDirectory, F_.FtpLog, false);
    // Waiting_ is set before Fetch because Fetch may answer at once, and the callback clears it.
    Waiting_ = true;
    CancelledWhileWaiting_ = false;
    if (S_.Changed)
        S_.Changed();
    // The keeper answers on this thread, at once when this run knows the password.
    S_.Passwords.Fetch(S_.State.GalleryId,
                       [this, create = std::move(create), upload = std::move(upload)](
                           const std::optional<std::string>& password) mutable {
                           Waiting_ = false;
                           // A cancel that came during the wait starts nothing, but Changed is
                           // still called so the window sees that the wait has ended.
                           if (CancelledWhileWaiting_) {
                               if (S_.Changed)
                                   S_.Changed();
                               return;
                           }
                           if (password)
                               upload.Password = *password;
                           Publish_.Start(std::move(create), std::move(upload));
                       });
}

void EditorPublish::CancelClick() {
    if (Waiting_)
        CancelledWhileWaiting_ = true;
    // Cancel is always passed to Publish_ as well, which covers a run that has already started.
    Publish_.Cancel();
}

} // namespace picturon
