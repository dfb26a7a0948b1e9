/*
 * Drives the gallery settings dialog. It reads the stored settings into the view and fetches the
 * keyring password asynchronously, previews frames, validates fields, and starts create, upload,
 * connection-test and publish jobs. Each Start sets a running flag and refreshes the buttons. Each
 * finish handler moves its job out of the member, clears the flag and reports; some handlers
 * restart after the user picks plain FTP or accepts a fingerprint. Pins_ holds the accepted
 * fingerprints, which no field shows, and WithPins merges them into every request and into the
 * saved settings.
 */
#include "GalleryDialog.h"

#include "CreateRun.h"
#include "Errors.h"
#include "FingerprintQuestion.h"
#include "NumberFields.h"
#include "OutputManifest.h"
#include "PictureFile.h"
#include "PlainFtpQuestion.h"
#include "SystemColors.h"

#include <algorithm>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// Gives the stored colour of the clicked shape. The return after the switch covers a value outside
// the listed enumerators.
std::int32_t ShapeColor(const GallerySettings& s, ColorShape shape) {
    switch (shape) {
    case ColorShape::Top:
        return s.TopColor;
    case ColorShape::Left:
        return s.LeftColor;
    case ColorShape::Center:
        return s.CenterColor;
    case ColorShape::Bottom:
        return s.BottomColor;
    case ColorShape::Background:
        return s.BackgroundColor;
    }
    return s.TopColor;
}

// Replaces only the first occurrence of the placeholder, and text without it comes back unchanged.
// For example, "Folder %s" with "out" gives "Folder out".
std::string Replaced(std::string text, std::string_view placeholder, const std::string& value) {
    if (const auto at = text.find(placeholder); at != std::string::npos)
        text.replace(at, placeholder.size(), value);
    return text;
}

} // namespace

// S_ is declared before Publish_, so it is ready when the lambdas below are built. Each lambda
// captures this, which works because Publish_ is a member and dies with the dialog.
GalleryDialog::GalleryDialog(Services services, Folders folders, int pageCount)
    : S_(services), F_(std::move(folders)), PageCount_(pageCount),
      Publish_(
          {S_.View, S_.Ask, S_.Texts, [this](int percent) { S_.View.SetUploadProgress(percent); },
           // What a run wrote may have made the target a site to upload from.
           [this] { TargetChanged(Target_); }, [this](const ServerTrust& pins) { Pins_ = pins; },
           [this] { S_.View.ShowProtocol(UploadProtocolIndex("FTP")); },
           [this](const fs::path& file) { S_.View.OpenDocument(file); }}) {}

// Order matters here. The frame list must exist before ReadSettings selects the saved frame, and
// the view must be translated before each lbl...2 caption copies its translated lbl...1 caption.
void GalleryDialog::FormCreate() {
    S_.View.ShowSettingsPage("pnlTranslations", "");
    Frames_ = ListFrames(F_.Resources / "Frames");
    S_.View.ShowFrameList(Frames_);
    S_.View.Translate();
    ReadSettings();
    MenuButtonClick("btnTranslations");
    for (const std::string word : {"LangWord", "PageWord", "CloseWord"})
        S_.View.SetCaption("lbl" + word + "2", S_.View.Caption("lbl" + word + "1"));
    UpdateButtons();
}

// Marks the shared field closed, so a keyring answer that arrives later no longer touches the
// view; such an answer can only write a pending KeepIfNone.
GalleryDialog::~GalleryDialog() {
    if (Password_)
        Password_->Open = false;
}

void GalleryDialog::ReadSettings() {
    // The keyring is asked apart, as it may take its time.
    SessionPasswordStore askedApart;
    const GallerySettings s =
        ReadGallerySettings(S_.State.GalleryIni, askedApart, S_.State.GalleryId);
    S_.View.ShowSettings(s);
    AskPassword(s.Password);
    // Pins start from the stored fingerprints with the default protocol, and from then on are kept
    // apart from the view's fields.
    Pins_ = {&DefaultUploadProtocol(), s.CertificateFingerprint, s.HostKeyFingerprint};
    Server_ = s.Server;
    TargetChanged(s.TargetDirectory);
    FrameChoiceClick(s.PictureFrame);
    // A frame that ChooseFrame returns but that is not in Frames_ ends the read without selecting
    // or previewing anything.
    const auto frame = std::find(Frames_.begin(), Frames_.end(), ChooseFrame(Frames_, s.FrameName));
    if (frame == Frames_.end())
        return;
    const auto index = static_cast<int>(frame - Frames_.begin());
    S_.View.SelectFrame(index);
    // A frame that cannot be previewed is only reported, so the dialog still finishes opening.
    try {
        FrameListClick(index);
    } catch (const std::exception& e) {
        S_.Ask.Inform(e.what(), ErrorCaption());
    }
}

bool GalleryDialog::FormClose() {
    if (Working())
        return false;
    // Pins are merged back in because the fields do not carry them. The settings writer gets a
    // throwaway password store, so the typed password reaches the keyring only through
    // KeepPassword.
    const GallerySettings s = WithPins(S_.View.FieldSettings());
    SessionPasswordStore keptApart;
    WriteGallerySettings(S_.State.GalleryIni, s, keptApart, S_.State.GalleryId);
    KeepPassword(s.Password);
    S_.Gallery.SaveGallerySettings();
    return true;
}

void GalleryDialog::AskPassword(const std::string& fromSettingsText) {
    Password_ = std::make_shared<PasswordField>();
    Password_->Shown = fromSettingsText;
    const std::string id = S_.State.GalleryId;
    // With no gallery id the keyring is not asked, and KeepPassword later does nothing either.
    if (id.empty())
        return;
    // The callback holds the field by shared_ptr, so it may safely run after the dialog has gone.
    // While the field is open, it replaces the shown password only if the view still shows the
    // settings text, so a password the user typed is never overwritten. After closing, it writes
    // the closing password only if the keyring held none.
    S_.Passwords.Fetch(id, [field = Password_, view = &S_.View, &keeper = S_.Passwords,
                            id](const std::optional<std::string>& kept) {
        field->Answered = true;
        field->Kept = kept;
        if (field->Open) {
            if (kept && view->FieldSettings().Password == field->Shown) {
                field->Shown = *kept;
                view->ShowPassword(*kept);
            }
        } else if (!kept && !field->KeepIfNone.empty()) {
            keeper.Write(id, field->KeepIfNone);
        }
    });
}

void GalleryDialog::KeepPassword(const std::string& typed) {
    // Without a field read from the settings there is nothing the user could have changed.
    if (!Password_ || S_.State.GalleryId.empty())
        return;
    PasswordField& field = *Password_;
    field.Open = false;
    // An unchanged password is not written again: a locked keyring would ask each time.
    if (field.Answered ? typed != field.Kept.value_or("") : typed != field.Shown)
        S_.Passwords.Write(S_.State.GalleryId, typed);
    else if (!field.Answered)
        field.KeepIfNone = typed;
}

void GalleryDialog::MenuButtonClick(const std::string& button) {
    // Any name not starting with "btn" is ignored. "btnFtp" maps to "pnlFtp" by dropping the first
    // three letters.
    if (!button.starts_with("btn"))
        return;
    S_.View.ShowSettingsPage("pnl" + button.substr(3), S_.View.Caption(button));
}

void GalleryDialog::TargetChanged(const std::string& target) {
    Target_ = target;
    try {
        // True only when a target is named and an output manifest can be read from it. This flag
        // gates the FTP start button.
        TargetHoldsSite_ = !target.empty() && ReadOutputManifest(target).has_value();
    } catch (const std::exception&) {
        TargetHoldsSite_ = false; // unreadable: nothing Picturon could send from there
    }
    UpdateButtons();
}

void GalleryDialog::ServerChanged(const std::string& server) {
    Server_ = server;
    UpdateButtons();
}

void GalleryDialog::FrameChoiceClick(int frame) {
    S_.View.ShowFrameChoice(frame == 1);
}

// Out-of-range indexes are ignored. Loading stops at the first failure, yet every slot is still
// shown, with unread pieces as default bitmaps of zero size, before the translated reason is
// raised.
void GalleryDialog::FrameListClick(int index) {
    if (index < 0 || index >= static_cast<int>(Frames_.size()))
        return;
    const fs::path folder = F_.Resources / "Frames" / Frames_[static_cast<std::size_t>(index)];
    std::array<Bitmap, FramePieces.size()> pieces;
    std::array<PieceSize, FramePieces.size()> sizes{};
    std::string problem;
    for (std::size_t i = 0; i < FramePieces.size() && problem.empty(); ++i) {
        try {
            PictureToBitmap24(DecodePictureFile(folder / FramePieces[i]), pieces[i]);
            sizes[i] = {pieces[i].Width(), pieces[i].Height()};
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    // The form's grid: the ring starts 8 pixels from the preview's edges.
    const auto places = FramePreviewLayout(sizes, 8, 8);
    for (std::size_t i = 0; i < FramePieces.size(); ++i)
        S_.View.ShowFramePiece(static_cast<int>(i), pieces[i], places[i]);
    if (!problem.empty())
        throw Error(Message("The frame cannot be shown:") + "\n\n" +
                    S_.Texts.TranslateMessage(problem));
}

void GalleryDialog::ColorShapeClick(ColorShape shape) {
    // The dialog opens with the colour it gave last; before that with the shape's.
    const Rgb shown =
        ResolveColor(LastColor_ ? *LastColor_ : ShapeColor(S_.View.FieldSettings(), shape));
    // ChooseColor takes R in the low byte, then G, then B. For example, R 255, G 128, B 0 gives
    // 0x0080FF.
    const auto chosen = S_.View.ChooseColor(shown.R | shown.G << 8 | shown.B << 16);
    if (!chosen)
        return;
    // The colour is remembered for any shape clicked later during this opening.
    LastColor_ = *chosen;
    S_.View.SetShapeColor(shape, *chosen);
}

void GalleryDialog::OpenBackgroundPictureClick() {
    const fs::path file = S_.View.ChooseBackgroundPicture();
    if (file.empty())
        return;
    TJPEGImage picture;
    picture.SetQuality(100);
    LoadJpegFromFile(picture, file);
    S_.View.ShowBackgroundPicture(picture);
}

std::optional<CreateJob::Inputs> GalleryDialog::CreateInputs() {
    const GallerySettings s = S_.View.FieldSettings();
    // Checks run in order: the number fields first, then an empty target, which returns without a
    // message, then confirmation for a folder that holds other files.
    if (const auto bad = FirstBadNumberField(s)) {
        // The message follows the field's upper limit: 100 picks the 1 to 100 text, and any other
        // limit picks the 1 to 65500 text.
        const std::string key = bad->Highest == 100
                                    ? "Please enter a whole number from 1 to 100 for \"%s\"."
                                    : "Please enter a whole number from 1 to 65500 for \"%s\".";
        S_.Ask.Inform(Replaced(Message(key), "%s", S_.Texts.LangText("Captions", bad->Caption)),
                      ErrorCaption());
        return std::nullopt;
    }
    if (s.TargetDirectory.empty())
        return std::nullopt;
    bool amongOtherFiles = false;
    if (CreateRun::NeedsConfirmation(s.TargetDirectory)) {
        if (!S_.Ask.Confirm(Replaced(Message("The folder \"%s\" holds files that Picturon did not "
                                             "write. Write the gallery into it anyway? Only files "
                                             "with the gallery's own names are replaced; nothing "
                                             "else is changed or removed."),
                                     "%s", s.TargetDirectory)))
            return std::nullopt;
        amongOtherFiles = true;
    }
    return CreateJob::Inputs{S_.State.GalleryDb().Path(),
                             S_.State.GalleryId,
                             S_.State.GalleryIni,
                             s,
                             PageCount_,
                             F_.Resources,
                             F_.HomeFolder,
                             F_.DataFolder,
                             amongOtherFiles,
                             S_.View.MakeEverything(),
                             S_.Texts.ActiveLanguageFile()};
}

void GalleryDialog::CreateStartClick() {
    if (Working())
        return;
    auto inputs = CreateInputs();
    if (!inputs)
        return;
    // Read before the inputs are moved into the job, because CreateFinished needs it to decide
    // whether to open the index page.
    PreviewCreated_ = inputs->Settings.Autostart;
    Create_ = std::make_shared<CreateJob>(std::move(*inputs));
    Start(Create_, Creating_, &GalleryDialogView::SetCreateProgress,
          &GalleryDialog::CreateFinished);
}

void GalleryDialog::PublishClick() {
    // Needs a target and a server, the same rule that enables the Publish button. The request
    // reuses the validated settings with the pins merged in.
    if (Working() || Target_.empty() || Server_.empty())
        return;
    auto inputs = CreateInputs();
    if (!inputs)
        return;
    UploadRequest request =
        TransferRequestFor(WithPins(inputs->Settings), inputs->Settings.TargetDirectory, F_.FtpLog,
                           S_.View.ShowLogAfterTransfer());
    request.SendEverything = S_.View.SendEverything();
    Publish_.Start(std::move(*inputs), std::move(request));
}

// Sets the flag and refreshes the buttons before the job starts, and resets the gauge to 0. The
// finished handler must clear the same flag.
void GalleryDialog::Start(std::shared_ptr<BackgroundJob> job, bool& running,
                          void (GalleryDialogView::*showProgress)(int),
                          void (GalleryDialog::*finished)()) {
    running = true;
    UpdateButtons();
    (S_.View.*showProgress)(0);
    S_.View.StartJob(
        std::move(job), [this, showProgress](int percent) { (S_.View.*showProgress)(percent); },
        [this, finished] { (this->*finished)(); });
}

void GalleryDialog::CreateCancelClick() {
    if (Create_)
        Create_->Cancel();
}

void GalleryDialog::CreateFinished() {
    // Moving the job out leaves Create_ null, so Cancel no longer reaches it, while the local copy
    // keeps it alive. TargetChanged re-reads the folder because the run may have written a
    // manifest there.
    const std::shared_ptr<CreateJob> job = std::move(Create_);
    Creating_ = false;
    TargetChanged(Target_);
    switch (job->Result()) {
    case CreateJob::Outcome::Done: {
        S_.View.SetCreateProgress(100);
        for (const auto& note : job->Notes(S_.Texts))
            S_.Ask.Inform(note, "");
        if (PreviewCreated_)
            S_.View.OpenDocument(job->IndexPage());
        break;
    }
    case CreateJob::Outcome::Cancelled:
        S_.Ask.Inform(Message("Creating the gallery was cancelled. The folder keeps the files "
                              "written so far; the next run completes it."),
                      "");
        break;
    default:
        S_.Ask.Inform(Message("The gallery could not be created.") + "\n\n" +
                          S_.Texts.TranslateMessage(job->Problem()),
                      ErrorCaption());
        break;
    }
}

void GalleryDialog::FtpStartClick() {
    // Uses Target_, the folder the buttons were computed from. A request without a server is
    // reported instead of being ignored.
    if (Working() || !TargetHoldsSite_)
        return;
    UploadRequest request = TransferRequestFor(WithPins(S_.View.FieldSettings()), Target_,
                                               F_.FtpLog, S_.View.ShowLogAfterTransfer());
    if (request.Server.empty()) {
        S_.Ask.Inform(Message("Set the server on the FTP page first."), "");
        return;
    }
    request.SendEverything = S_.View.SendEverything();
    Upload_ = std::make_shared<UploadJob>(std::move(request), S_.Texts);
    Start(Upload_, Uploading_, &GalleryDialogView::SetUploadProgress,
          &GalleryDialog::UploadFinished);
}

void GalleryDialog::TestConnectionClick() {
    if (Working() || Server_.empty())
        return;
    S_.View.ShowConnectionTest(Message("Testing the connection..."));
    Test_ = std::make_shared<ConnectionTestJob>(
        TransferRequestFor(WithPins(S_.View.FieldSettings()), Target_, F_.FtpLog, false), S_.Texts);
    Start(Test_, Testing_, &GalleryDialogView::SetUploadProgress, &GalleryDialog::TestFinished);
}

void GalleryDialog::TestFinished() {
    const std::shared_ptr<ConnectionTestJob> job = std::move(Test_);
    Testing_ = false;
    UpdateButtons();
    const ConnectionTestResult& result = job->Result();
    S_.View.ShowConnectionTest(result.Line);
    using Outcome = ConnectionTestResult::Outcome;
    // Without TLS, plain FTP is offered and the test runs again. An untrusted server is offered,
    // default no, for acceptance unless its host key changed; the test's protocol is stored with
    // the pin before retesting.
    if (result.Found == Outcome::NoTls && SwitchedToPlainFtp(result.Line)) {
        TestConnectionClick();
    } else if (result.Found == Outcome::Untrusted && !result.UntrustedFingerprint.empty() &&
               !result.HostKeyChanged &&
               S_.Ask.ConfirmDefaultNo(result.Line + "\n\n" +
                                       Message("Accept it for this gallery and test again?"))) {
        Pins_.Protocol = job->Request().Trust.Protocol;
        AcceptFingerprint(Pins_, result.UntrustedFingerprint);
        TestConnectionClick();
    }
}

bool GalleryDialog::SwitchedToPlainFtp(const std::string& problem) {
    if (!AgreesToPlainFtp(problem, S_.Ask, S_.Texts))
        return false;
    S_.View.ShowProtocol(UploadProtocolIndex("FTP"));
    return true;
}

void GalleryDialog::FtpCancelClick() {
    if (Test_)
        Test_->Cancel();
    if (Upload_)
        Upload_->Cancel();
    Publish_.Cancel();
}

// The counts are shown in every case. Then either a plain-FTP switch or an accepted fingerprint
// restarts the upload, or the result is reported once.
void GalleryDialog::UploadFinished() {
    const std::shared_ptr<UploadJob> job = std::move(Upload_);
    Uploading_ = false;
    UpdateButtons();
    const UploadResult& result = job->Result();
    S_.View.ShowUploadCounts(result.Report.Counts);
    if (result.NoTls) {
        if (SwitchedToPlainFtp(result.Problem))
            FtpStartClick();
        return;
    }
    if (AcceptShownFingerprint(result, S_.Ask, S_.Texts)) {
        Pins_.Protocol = job->Request().Trust.Protocol;
        AcceptFingerprint(Pins_, result.UntrustedFingerprint);
        FtpStartClick();
        return;
    }
    ReportUpload(job->Result(), job->Request(), S_.Ask, S_.Texts,
                 [this](const fs::path& file) { S_.View.OpenDocument(file); });
}

void GalleryDialog::UpdateButtons() {
    GalleryDialogButtons b;
    const bool idle = !Working();
    b.CreateStart = idle && !Target_.empty();
    b.CreateCancel = Creating_;
    b.FtpStart = idle && TargetHoldsSite_;
    // FtpCancel covers all three transfer kinds, while CreateCancel covers only creating. Back is
    // off while anything runs, matching FormClose's refusal.
    b.FtpCancel = Uploading_ || Testing_ || Publish_.Running();
    b.FtpTest = idle && !Server_.empty();
    b.Publish = idle && !Target_.empty() && !Server_.empty();
    b.Back = idle;
    // Each disabled button says why, the first thing to do first.
    const std::string busy = Message("Wait until the work under way has ended.");
    const std::string noTarget = Message("Choose the target folder on the Create page first.");
    if (!b.CreateStart)
        b.CreateStartHint = idle ? noTarget : busy;
    if (!b.FtpStart)
        b.FtpStartHint =
            idle ? Message("Create the gallery first: the target folder holds no gallery yet.")
                 : busy;
    if (!b.FtpTest)
        b.FtpTestHint = idle ? Message("Set the server on the FTP page first.") : busy;
    if (!b.Publish)
        b.PublishHint = !idle             ? busy
                        : Target_.empty() ? noTarget
                                          : Message("Set the server on the FTP page first.");
    if (!b.CreateCancel)
        b.CreateCancelHint = Message("Cancel stops a create while one runs; none runs now.");
    if (!b.FtpCancel)
        b.FtpCancelHint = Message("Cancel stops an upload, a publish or a connection test while "
                                  "one runs; none runs now.");
    if (!b.Back)
        b.BackHint = busy;
    S_.View.SetButtons(b);
}

} // namespace picturon
