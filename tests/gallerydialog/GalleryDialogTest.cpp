// The settings dialog's rules through a recording view: a real database with real
// pictures, the program's own frames, real files written.
#include "GalleryDialog.h"

#include "AppState.h"
#include "EditorPublish.h"
#include "FakePrompter.h"
#include "FtpServer.h"
#include "NumberFields.h"
#include "OutputManifest.h"
#include "PublishHarness.h"
#include "QueuedJobs.h"
#include "SecureServers.h"
#include "UploadManifest.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// The window as the rules see it: the fields hold settings, the answers are set by the
// test, and a job waits until the test runs it.
struct RecordingView : GalleryDialogView {
    // The fields as the dialog last showed them; the Show, SetShapeColor and ShowProtocol calls
    // overwrite parts of it, and tests edit it directly to play a user typing.
    GallerySettings Fields;
    // Seeded with the three menu buttons' captions, which the dialog uses as page titles, and with
    // lblLangWord1. The first test expects lblLangWord2 to read the same word once the dialog has
    // opened. Caption answers an empty string for any control not in the map.
    std::map<std::string, std::string> Captions{{"btnTranslations", "Translations"},
                                                {"btnColors", "Colors"},
                                                {"btnFTP", "FTP"},
                                                {"lblLangWord1", "Sprache"}};
    bool Translated = false;
    std::string Page, Title;
    std::vector<std::string> Frames;
    // -1 stands for no selection; FieldSettings then reports an empty frame name.
    int SelectedFrame = -1;
    // Starts true so the opening test can see the dialog hide the frame choice when the settings
    // name no frame.
    bool FrameChoiceShown = true;
    // Indexed by the piece number passed to ShowFramePiece, so pieces run from 0 to 7.
    std::array<Bitmap, 8> Pieces;
    std::array<PiecePlace, 8> Places;
    GalleryDialogButtons Buttons;
    // Stays -1 until the dialog reports progress, so a check for 100 proves a report arrived.
    int CreateProgress = -1;
    // An empty optional plays the user cancelling the colour dialog; ChooseColor returns it
    // unchanged.
    std::optional<std::int32_t> ColorAnswer;
    std::vector<std::int32_t> ColorsOffered;
    // An empty path plays a cancelled file dialog.
    fs::path PictureAnswer;
    std::vector<fs::path> Opened;
    // Holds only the job started last; a second StartJob before RunJob replaces it, and an empty
    // function means nothing is waiting.
    std::function<void()> PendingJob;

    void Translate() override { Translated = true; }
    std::string Caption(const std::string& control) const override {
        const auto found = Captions.find(control);
        return found == Captions.end() ? "" : found->second;
    }
    void SetCaption(const std::string& control, const std::string& caption) override {
        Captions[control] = caption;
    }
    void ShowSettingsPage(const std::string& panel, const std::string& title) override {
        Page = panel;
        Title = title;
    }
    void ShowSettings(const GallerySettings& settings) override { Fields = settings; }
    void ShowPassword(const std::string& password) override { Fields.Password = password; }
    // Mirrors a real window, where the frame name comes from the list's selection rather than from
    // a text field. For example, SelectedFrame 1 reports Frames[1], which the closing test then
    // finds stored under "Frame name". A selection of 0 or more must lie inside Frames.
    GallerySettings FieldSettings() const override {
        GallerySettings s = Fields;
        s.FrameName = SelectedFrame < 0 ? "" : Frames[static_cast<std::size_t>(SelectedFrame)];
        return s;
    }
    bool ShowLogAfterTransfer() const override { return false; }
    void ShowFrameList(const std::vector<std::string>& frames) override { Frames = frames; }
    void SelectFrame(int index) override { SelectedFrame = index; }
    void ShowFrameChoice(bool shown) override { FrameChoiceShown = shown; }
    void ShowFramePiece(int piece, const Bitmap& picture, PiecePlace place) override {
        Pieces[static_cast<std::size_t>(piece)] = picture;
        Places[static_cast<std::size_t>(piece)] = place;
    }
    // The conditional yields the field itself, so the one assignment writes either the top or the
    // bottom colour.
    void SetShapeColor(ColorShape shape, std::int32_t color) override {
        (shape == ColorShape::Top ? Fields.TopColor : Fields.BottomColor) = color;
    }
    void ShowBackgroundPicture(const TJPEGImage& picture) override {
        Fields.BackgroundPicture = picture;
    }
    void SetButtons(const GalleryDialogButtons& buttons) override { Buttons = buttons; }
    void SetCreateProgress(int percent) override { CreateProgress = percent; }
    // Forwards to a hook, so a test can watch the gauge rise or press Cancel partway through a
    // run.
    void SetUploadProgress(int percent) override {
        if (OnUploadProgress)
            OnUploadProgress(percent);
    }
    std::function<void(int)> OnUploadProgress;
    // Records the colour the dialog offers, so a test can check that it reopens with the last
    // answer, and then returns the preset answer.
    std::optional<std::int32_t> ChooseColor(std::int32_t initial) override {
        ColorsOffered.push_back(initial);
        return ColorAnswer;
    }
    fs::path ChooseBackgroundPicture() override { return PictureAnswer; }
    void ShowConnectionTest(const std::string& line) override { ConnectionLine = line; }
    void ShowProtocol(int protocol) override { Fields.Protocol = protocol; }
    std::string ConnectionLine;
    void OpenDocument(const fs::path& file) override { Opened.push_back(file); }
    // Nothing runs here. The job, its progress report and its finish are wrapped into PendingJob,
    // so a test can inspect the buttons and hints while the work is "under way" and decide when it
    // happens. Capturing the shared pointer by value keeps the job alive until the wrapper is
    // released.
    void StartJob(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
                  std::function<void()> finished) override {
        PendingJob = [job, progress, finished] {
            job->Run(progress);
            finished();
        };
    }
    // Runs the job started last, as the worker thread and the window would.
    void RunJob() {
        // Fails the test at once when nothing was started, instead of calling an empty function.
        ASSERT_TRUE(PendingJob);
        // Moved out and cleared before running, because a finished callback may start a follow-up
        // job (an accepted certificate, or a retry over plain FTP). That new job must stay in
        // PendingJob for the next RunJob; clearing it afterwards would erase it.
        const auto job = std::move(PendingJob);
        PendingJob = nullptr;
        job();
    }
};

// Which buttons can be pressed: create Start and Cancel, FTP Start and Cancel, Back, Publish.
std::array<bool, 6> Enabled(const GalleryDialogButtons& b) {
    // The order matches the expected arrays in the tests: create Start, create Cancel, FTP Start,
    // FTP Cancel, Back, Publish.
    return {b.CreateStart, b.CreateCancel, b.FtpStart, b.FtpCancel, b.Back, b.Publish};
}

// Stores the settings document as the main window's gallery operations do.
struct StoringGallery : GalleryActions {
    // The state whose settings document and store the dialog shares; it must outlive this object.
    AppState& State;
    explicit StoringGallery(AppState& state) : State(state) {}
    void NewGallery() override {}
    // Serialises the whole GalleryIni into the store under the current gallery id. The closing and
    // certificate tests read it back from there with LoadGallerySettings.
    void SaveGallerySettings() override {
        State.Store().StoreGallerySettings(State.GalleryId, State.GalleryIni.SaveToString());
    }
};

// Inherits dir, db, id, Site and AddPicture from PublishHarness, and adds a real AppState and the
// recording view.
class GalleryDialogTest : public testing::Test, public PublishHarness {
protected:
    // Two pictures, numbered 1 and 2, one landscape (120 by 90) and one portrait (90 by 120), are
    // added before the state opens the database in the same folder. The state then points at the
    // harness's gallery id. The data folder is made because every dialog is given paths inside it.
    GalleryDialogTest() {
        AddPicture(1, 120, 90);
        AddPicture(2, 90, 120);
        state.OpenDatabase(dir / "Picturon.db");
        state.GalleryId = id;
        state.GalleryName = "Published";
        fs::create_directories(dir / "data");
    }

    // Each call builds a new dialog and replaces the previous one. The view, prompter and keyring
    // queue are kept, so their records carry over between opens within one test.
    GalleryDialog& Open() { return Open(passwords); }
    GalleryDialog& Open(PasswordKeeper& keeper) {
        rules = std::make_unique<GalleryDialog>(
            GalleryDialog::Services{state, gallery, view, ask, texts, keeper},
            GalleryDialog::Folders{PICTURON_SOURCE_DIR "/resources", dir / "data", dir / "home",
                                   dir / "data" / "FTPLog.txt"},
            1);
        // FormCreate fills the view; the tests read the view only after this has run.
        rules->FormCreate();
        return *rules;
    }

    // A target typed into its field.
    void Target(GalleryDialog& dialog, const std::string& folder) {
        // The field is set as well, because the start actions read the target from FieldSettings,
        // while TargetChanged only re-evaluates the buttons and hints.
        view.Fields.TargetDirectory = folder;
        dialog.TargetChanged(folder);
    }

    // Members are built in declaration order: gallery needs state, and passwords needs keyring,
    // keyringCalls, ask and texts, so those come first.
    AppState state;
    StoringGallery gallery{state};
    RecordingView view;
    FakePrompter ask;
    Translator texts;
    SessionPasswordStore keyring;
    // Queues the keyring's reads and writes, so a test decides when the keyring answers and can
    // count the calls with RunNext.
    QueuedJobs keyringCalls;
    PasswordKeeper passwords{keyring, keyringCalls, ask, texts};
    // Declared last so it is destroyed first, while the services it refers to still exist.
    std::unique_ptr<GalleryDialog> rules;
};

} // namespace

TEST_F(GalleryDialogTest, OpensOnTheFirstPageAndEachMenuButtonShowsItsOwn) {
    GalleryDialog& dialog = Open();
    EXPECT_TRUE(view.Translated);
    EXPECT_EQ(view.Page, "pnlTranslations");
    EXPECT_EQ(view.Title, "Translations");
    EXPECT_EQ(view.Captions["lblLangWord2"], "Sprache");
    // The fixture's settings name no frame, so the frame choice is hidden even though the list is
    // filled and its first entry is selected.
    EXPECT_FALSE(view.FrameChoiceShown); // no frame chosen
    ASSERT_FALSE(view.Frames.empty());
    EXPECT_EQ(view.SelectedFrame, 0);
    // Piece 1 is placed directly to the right of piece 0: its left edge is piece 0's left edge
    // plus that piece's width.
    EXPECT_EQ(view.Places[1].Left, view.Places[0].Left + view.Pieces[0].Width());
    // With no target folder yet, only Back can be pressed.
    EXPECT_EQ(Enabled(view.Buttons), (std::array{false, false, false, false, true, false}));

    const struct {
        const char *Button, *Panel, *Title;
    } cases[] = {{"btnColors", "pnlColors", "Colors"},
                 {"btnFTP", "pnlFTP", "FTP"},
                 {"lblLangWord1", "pnlFTP", "FTP"}}; // not a menu button: nothing changes
    for (const auto& c : cases) {
        dialog.MenuButtonClick(c.Button);
        EXPECT_EQ(view.Page, c.Panel) << c.Button;
        EXPECT_EQ(view.Title, c.Title) << c.Button;
    }
    // Choice 1 shows the frame list and choice 2 hides it again.
    dialog.FrameChoiceClick(1);
    EXPECT_TRUE(view.FrameChoiceShown);
    dialog.FrameChoiceClick(2);
    EXPECT_FALSE(view.FrameChoiceShown);
    // Any non-empty target, even one that does not exist yet, enables create Start. Opening and
    // clicking asked the user nothing.
    dialog.TargetChanged("x");
    EXPECT_TRUE(view.Buttons.CreateStart);
    EXPECT_TRUE(ask.asked.empty());
}

TEST(NumberFieldsTest, DigitsOnlyAndNoSizeAPictureCannotHave) {
    // Digits and the control keys backspace, delete and 0x03 pass, so editing still works in a
    // digits-only field.
    for (const char32_t key : {U'0', U'9', U'\b', U'\x7F', U'\x03'})
        EXPECT_TRUE(NumberFieldAccepts(key)) << static_cast<int>(key);
    // Signs, spaces, points and non-ASCII characters are refused, including a digit from another
    // script; only the ASCII digits 0 to 9 pass.
    for (const char32_t key : {U'a', U'-', U' ', U'+', U'.', U'\u00BD', U'\u0663'})
        EXPECT_FALSE(NumberFieldAccepts(key)) << static_cast<int>(key);

    // Each case sets one field through a pointer to a member of default settings. The "1" case
    // expects no problem, so every default must pass. The reported problem names the field and its
    // allowed range: 1 to 65500 for sizes, 1 to 100 for quality. Empty text, a leading space, a
    // minus sign and a value too big for an int are all refused.
    const struct {
        std::string GallerySettings::*Field;
        const char* Text;
        std::optional<NumberFieldProblem> Problem;
    } cases[] = {
        {&GallerySettings::MaxSmallWidth, "1", std::nullopt},
        {&GallerySettings::MaxBigHeight, "65500", std::nullopt},
        {&GallerySettings::OutputQuality, "100", std::nullopt},
        {&GallerySettings::MaxSmallWidth, "0", NumberFieldProblem{"Small width", 1, 65500}},
        {&GallerySettings::MaxSmallHeight, "", NumberFieldProblem{"Small height", 1, 65500}},
        {&GallerySettings::MaxBigWidth, "65501", NumberFieldProblem{"Big width", 1, 65500}},
        {&GallerySettings::MaxBigHeight, "99999999999", NumberFieldProblem{"Big height", 1, 65500}},
        {&GallerySettings::MaxBigHeight, "-5", NumberFieldProblem{"Big height", 1, 65500}},
        {&GallerySettings::MaxBigHeight, " 5", NumberFieldProblem{"Big height", 1, 65500}},
        {&GallerySettings::OutputQuality, "101", NumberFieldProblem{"Output quality", 1, 100}},
    };
    for (const auto& c : cases) {
        GallerySettings settings;
        settings.*c.Field = c.Text;
        EXPECT_EQ(FirstBadNumberField(settings), c.Problem) << "\"" << c.Text << "\"";
    }
}

TEST_F(GalleryDialogTest, TheColourDialogOpensWithTheColourItGaveLast) {
    GalleryDialog& dialog = Open();
    view.ColorAnswer = 0x123456;
    dialog.ColorShapeClick(ColorShape::Bottom);
    // The first offer is the bottom shape's current window colour, which the test expects as
    // 0xFFFFFF. The chosen answer then replaces only the bottom colour.
    EXPECT_EQ(view.ColorsOffered.back(), 0xFFFFFF); // the shape's window colour, as shown
    EXPECT_EQ(view.Fields.BottomColor, 0x123456);
    EXPECT_EQ(view.Fields.TopColor, clWindow);
    view.ColorAnswer.reset(); // cancelled
    dialog.ColorShapeClick(ColorShape::Top);
    // The top shape still holds the window colour, yet the dialog offers 0x123456, the colour it
    // returned last. A cancelled dialog leaves the top colour as it was.
    EXPECT_EQ(view.ColorsOffered.back(), 0x123456);
    EXPECT_EQ(view.Fields.TopColor, clWindow);
}

TEST_F(GalleryDialogTest, ABackgroundPictureComesFromABitmapOrAJpegOfAnyLetterCase) {
    GalleryDialog& dialog = Open();
    // The two extensions are spelled in mixed case, so only a case-insensitive check accepts both
    // files.
    fixtures::WritePhoto((dir / "Sky.JPEG").string(), 30, 20);
    fixtures::WriteBytes(dir / "Sea.Bmp",
                         fixtures::BmpFile({2, 1, 24, 0, {}, {}, std::string(8, '\x40')}));
    view.PictureAnswer = dir / "Sky.JPEG";
    dialog.OpenBackgroundPictureClick();
    EXPECT_EQ(view.Fields.BackgroundPicture.Width(), 30);
    EXPECT_EQ(view.Fields.Background, 0); // choosing a picture does not switch to it
    // Cancelling keeps the picture that was already loaded.
    view.PictureAnswer.clear();           // cancelled
    dialog.OpenBackgroundPictureClick();
    EXPECT_EQ(view.Fields.BackgroundPicture.Width(), 30);
    view.PictureAnswer = dir / "Sea.Bmp";
    dialog.OpenBackgroundPictureClick();
    EXPECT_EQ(view.Fields.BackgroundPicture.Width(), 2);
}

TEST_F(GalleryDialogTest, ARunEnablesTheUploadReportsEachLeftOutPictureOnceAndOpensThePreview) {
    // A row an older version left without its picture.
    db.Execute("INSERT INTO Pics(ProjectId, Num, Format) VALUES(?, 3, 'jpg')", {id});
    GalleryDialog& dialog = Open();
    Target(dialog, Site().string());
    // Autostart makes a successful run open the site's index.html, which lands in Opened.
    view.Fields.Autostart = true;
    dialog.CreateStartClick();
    // While it runs: nothing else starts and the dialog stays open.
    EXPECT_EQ(Enabled(view.Buttons), (std::array{false, true, false, false, false, false}));
    // While the job is pending, closing is refused and FTP Start does nothing, as the empty
    // PendingJob after the run shows.
    EXPECT_FALSE(dialog.FormClose());
    dialog.FtpStartClick();
    view.RunJob();
    EXPECT_FALSE(view.PendingJob); // the upload did not start meanwhile
    EXPECT_EQ(Enabled(view.Buttons), (std::array{true, false, true, false, true, false}));
    EXPECT_EQ(view.CreateProgress, 100);
    // index2.html exists, so pages were written for the second language as well.
    EXPECT_TRUE(fs::exists(Site() / "index2.html"));
    EXPECT_EQ(view.Opened, std::vector<fs::path>{Site() / "index.html"});
    // The left-out picture is reported once, in a single message after the run.
    EXPECT_EQ(ask.asked,
              std::vector<std::string>{
                  "inform: Some pictures were left out:\nPicture 3 has no stored picture."});
}

TEST_F(GalleryDialogTest, RemarksOnTheModernPagesAreShownApartFromLeftOutPictures) {
    GalleryDialog& dialog = Open();
    Target(dialog, Site().string());
    // Page style 1 is the modern pages, whose remarks are checked here. The near-black title bar
    // colour produces a contrast remark; "English" is a known language name, so it adds no remark.
    view.Fields.PageStyle = 1;
    view.Fields.TopColor = 0x202020;
    view.Fields.Language1 = "English";
    view.Fields.UseLanguage = 1;
    dialog.CreateStartClick();
    view.RunJob();
    ASSERT_EQ(ask.asked.size(), 1u);
    // rfind with start position 0 only matches at the front, so this is a prefix check.
    EXPECT_EQ(ask.asked[0].rfind("inform: The pages were written with these remarks:\nThe color "
                                 "#202020 of \"Title bar\"",
                                 0),
              0u)
        << ask.asked[0];

    // In the other language, the remark's words and the names of the setting and page too.
    texts.SetActiveLanguageFile(PICTURON_SOURCE_DIR "/resources/LScripts/German.lng");
    view.Fields.Language1 = "Klingonisch";
    dialog.CreateStartClick();
    view.RunJob();
    ASSERT_EQ(ask.asked.size(), 2u);
    // The heading comes from the language file itself, so only the remark text is pinned here. The
    // unknown language name "Klingonisch" adds a second remark after the colour one.
    EXPECT_EQ(
        ask.asked[1],
        "inform: " + texts.LangText("Messages", "The pages were written with these remarks:") +
            "\nDie Farbe #202020 von \"Titelleiste\" auf der Seite Farben ist zu dunkel für "
            "schwarzen Text (Kontrast 1.3:1, 4.5:1 nötig, um ihn gut zu lesen): Die modernen "
            "Seiten zeigen darauf weißen Text (Kontrast 16.3:1). Wählen Sie dort eine hellere "
            "Farbe für schwarzen Text."
            "\nDie modernen Seiten der Sprache 1 können Browsern und Bildschirmlesern ihre "
            "Sprache nicht nennen: \"Klingonisch\" ist kein Sprachname, den Picturon kennt. "
            "Geben Sie ihren Namen oder Code (etwa \"Deutsch\" oder \"de\") als \"Name der "
            "Sprache\" der Sprache 1 auf der Seite Übersetzungen ein.");
}

TEST_F(GalleryDialogTest, AFailedRunLeavesTheUploadAsItWasAndACancelledOneSaysSo) {
    GalleryDialog& dialog = Open();
    // A plain file as the target makes creation fail during the job, not at Start.
    fixtures::WriteBytes(dir / "file", "not a folder");
    Target(dialog, (dir / "file").string());
    dialog.CreateStartClick();
    view.RunJob();
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("inform: The gallery could not be created.\n\n"));
    EXPECT_TRUE(ask.asked[0].ends_with(" [Error]"));
    // After a failed run the upload stays disabled.
    EXPECT_FALSE(view.Buttons.FtpStart);

    Target(dialog, Site().string());
    dialog.CreateStartClick();
    // Cancel is pressed before the job runs, so the job sees the request when it starts and ends
    // as cancelled. The folder remains unfinished, so FTP Start stays off while Back is enabled
    // again.
    dialog.CreateCancelClick();
    view.RunJob();
    EXPECT_EQ(ask.asked.back(), "inform: Creating the gallery was cancelled. The folder keeps the "
                                "files written so far; the next run completes it.");
    EXPECT_FALSE(view.Buttons.FtpStart);
    EXPECT_TRUE(view.Buttons.Back);
}

TEST_F(GalleryDialogTest, AFolderOfOtherFilesIsWrittenIntoOnlyWhenTheUserAgrees) {
    GalleryDialog& dialog = Open();
    fixtures::WriteBytes(Site() / "notes.txt", "mine");
    Target(dialog, Site().string());
    // The prompter's answers are used in order: the first Start is declined and starts no job, and
    // the second is accepted.
    ask.confirmAnswers = {false, true};
    dialog.CreateStartClick();
    EXPECT_FALSE(view.PendingJob);
    EXPECT_TRUE(ask.asked.at(0).starts_with("confirm: The folder \"" + Site().string() +
                                            "\" holds files that Picturon did not write."));
    dialog.CreateStartClick();
    view.RunJob();
    EXPECT_TRUE(fs::exists(Site() / "index.html"));
    // Writing into the folder left the user's own file as it was.
    EXPECT_EQ(fixtures::ReadBytes(Site() / "notes.txt"), "mine");
    EXPECT_TRUE(view.Buttons.FtpStart);
}

TEST_F(GalleryDialogTest, ClosingWritesEverySettingAndStoresTheDocument) {
    // The password is put into the settings text encoded, as data files bring it; the field is
    // expected to show the decoded text.
    state.GalleryIni.WriteString("FTP", "Password", "c2VjcmV0"); // Base64, as data files bring it
    GalleryDialog& dialog = Open();
    EXPECT_EQ(view.Fields.Password, "secret");
    view.Fields.Title1 = "At the lake";
    view.Fields.PictureFrame = 1;
    view.SelectedFrame = 1;
    // Left empty in the field; reading it back with "800" as the default yields "800".
    view.Fields.MaxBigWidth = ""; // stored empty, read back as its default
    EXPECT_TRUE(dialog.FormClose());

    TMegaIni stored;
    stored.LoadFromStream(state.Store().LoadGallerySettings(id).value());
    EXPECT_EQ(stored.ReadString("Gallery", "Title1", ""), "At the lake");
    EXPECT_EQ(stored.ReadString("Gallery", "Frame name", ""), view.Frames[1]);
    EXPECT_EQ(stored.ReadString("Gallery", "Max big width", "800"), "800");
    // After closing, the password is no longer in the stored settings document.
    EXPECT_EQ(stored.ReadString("FTP", "Password", "empty"), "empty");
    // Closing only queued the keyring write; running the queue carries it out.
    keyringCalls.RunAll(); // it held none: the password from the settings text moves there
    EXPECT_EQ(keyring.Read(id), "secret");

    // Reopening reads the settings the close left in the state: the title, the shown frame choice
    // and frame 1.
    Open();
    EXPECT_EQ(view.Fields.Title1, "At the lake");
    EXPECT_TRUE(view.FrameChoiceShown);
    EXPECT_EQ(view.SelectedFrame, 1);
}

TEST_F(GalleryDialogTest, TheKeyringsPasswordFillsTheFieldUnlessTypedAndOnlyAChangeIsWritten) {
    // One row per timing of typing, closing and the keyring's answer, checked against one dialog
    // and a fresh keeper each time.
    struct Case {
        const char* Name;
        std::optional<std::string> Typed; // none: the field is left alone
        bool TypedAfterAnswer;            // else before the keyring answers
        bool ClosedBeforeAnswer;
        const char* Shown; // in the field once the keyring has answered
        bool Written;      // closing sends the password to the keyring
        std::optional<std::string> Kept;
    } const cases[] = {
        {"answered", std::nullopt, false, false, "stored", false, "stored"},
        {"typed before the answer", "typed", false, false, "typed", true, "typed"},
        {"closed before the answer", std::nullopt, false, true, "", false, "stored"},
        {"typed and closed before the answer", "typed", false, true, "typed", true, "typed"},
        {"emptied", "", true, false, "stored", true, ""}, // the real keyring removes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The keyring holds "stored" at the start of every case, so each case begins alike.
        keyring.Write(id, "stored");
        // A new keeper has no cached password, so opening queues a read and the field stays empty
        // until that read runs.
        PasswordKeeper nextRun(keyring, keyringCalls, ask, texts); // knows nothing yet
        GalleryDialog& dialog = Open(nextRun);
        EXPECT_EQ(view.Fields.Password, ""); // until the keyring answers
        if (c.Typed && !c.TypedAfterAnswer)
            view.Fields.Password = *c.Typed;
        if (c.ClosedBeforeAnswer) {
            EXPECT_TRUE(dialog.FormClose());
        }
        // The first queued call is the read. RunNext returns whether a call was waiting.
        EXPECT_TRUE(keyringCalls.RunNext()); // the read
        // A password typed before the answer is kept over the keyring's. Once the dialog has
        // closed, the answer no longer fills the field, which is why "closed before the answer"
        // shows an empty field.
        EXPECT_EQ(view.Fields.Password, c.Typed && !c.TypedAfterAnswer ? *c.Typed : c.Shown);
        if (c.Typed && c.TypedAfterAnswer)
            view.Fields.Password = *c.Typed;
        if (!c.ClosedBeforeAnswer) {
            EXPECT_TRUE(dialog.FormClose());
        }
        // Only a changed password queues a write, so in the "answered" case no call waits here. In
        // the "emptied" case an empty password is written.
        EXPECT_EQ(keyringCalls.RunNext(), c.Written);
        EXPECT_EQ(keyring.Read(id), c.Kept);
        EXPECT_TRUE(ask.asked.empty());
    }
}

TEST_F(GalleryDialogTest, AnAcceptedCertificateIsPinnedForTheGalleryAndUsedAtOnce) {
    const TestCertificates certificates(dir / "tls");
    fs::create_directories(dir / "server");
    // A local FTP server with the fixture's TLS certificate and key, so FTPS can connect but the
    // certificate fails verification.
    FtpServer server(dir / "server", "picturon", "s3cret",
                     {certificates.Certificate, certificates.Key, {}, 0});
    GalleryDialog& dialog = Open();
    Target(dialog, Site().string());
    view.Fields.Server = server.Address();
    view.Fields.User = server.User;
    view.Fields.Password = server.Password;
    view.Fields.Protocol = 1; // FTP over TLS
    dialog.CreateStartClick();
    view.RunJob();
    // Clears the remarks of the create run, so only the upload's prompts are counted.
    ask.asked.clear();
    ask.confirmAnswers = {true};
    dialog.FtpStartClick();
    // This run ends by asking about the certificate; the accepted answer starts a new upload job,
    // which the next RunJob performs.
    view.RunJob(); // no authority vouches for the test certificate: asked
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("confirm: The certificate of 127.0.0.1 cannot be trusted"))
        << ask.asked[0];
    EXPECT_NE(ask.asked[0].find("Accept it for this gallery and upload again?"), std::string::npos);
    view.RunJob(); // accepted: the upload starts again and is not asked about
    // The retried upload asks no further confirm question, because the accepted certificate is
    // used at once.
    EXPECT_TRUE(std::none_of(ask.asked.begin() + 1, ask.asked.end(),
                             [](const auto& line) { return line.starts_with("confirm:"); }));
    EXPECT_TRUE(dialog.FormClose());
    TMegaIni stored;
    stored.LoadFromStream(state.Store().LoadGallerySettings(id).value());
    EXPECT_EQ(stored.ReadString("FTP", "Protocol", ""), "FTPS");
    // The stored fingerprint is expected to match the end of the fixture's fingerprint. The SSH
    // host key entry stays unset.
    EXPECT_TRUE(certificates.Fingerprint.ends_with(
        stored.ReadString("FTP", "Certificate fingerprint", "none")));
    EXPECT_EQ(stored.ReadString("FTP", "Host key fingerprint", "none"), "none");
}

TEST_F(GalleryDialogTest, TheConnectionTestOffersPlainFtpWhereTheServerHasNoTlsAndSendsNothing) {
    fs::create_directories(dir / "server");
    FtpServer server(dir / "server", "picturon", "s3cret");
    GalleryDialog& dialog = Open();
    // Without a server the connection test is disabled, and the hint says what to set.
    EXPECT_FALSE(view.Buttons.FtpTest);
    EXPECT_EQ(view.Buttons.FtpTestHint, "Set the server on the FTP page first.");
    view.Fields.Server = server.Address();
    view.Fields.User = server.User;
    view.Fields.Password = server.Password;
    view.Fields.RemoteDirectory = "www";
    view.Fields.Protocol = UploadProtocolIndex("FTPS");
    // ServerChanged re-evaluates the buttons, which enables the test and clears its hint.
    dialog.ServerChanged(server.Address());
    EXPECT_TRUE(view.Buttons.FtpTest);
    EXPECT_EQ(view.Buttons.FtpTestHint, "");

    // While it runs only Cancel can be pressed.
    ask.confirmAnswers = {false};
    dialog.TestConnectionClick();
    // During the test only FTP Cancel is enabled, and the test button's hint says why it is not.
    EXPECT_FALSE(view.Buttons.FtpTest);
    EXPECT_TRUE(view.Buttons.FtpCancel);
    EXPECT_FALSE(view.Buttons.Back);
    EXPECT_EQ(view.Buttons.FtpTestHint, "Wait until the work under way has ended.");
    view.RunJob();
    const std::string noTls = server.Address() +
                              " offers no encryption (TLS), so FTPS cannot be used there. Plain "
                              "FTP would work, but the password would travel unencrypted.";
    EXPECT_EQ(view.ConnectionLine, noTls);
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_EQ(ask.asked[0], "confirm: " + noTls +
                                "\n\nUse plain FTP for this gallery? Anyone on the way to the "
                                "server can then read the password and the files.");
    // A declined offer keeps FTPS and starts no second job.
    EXPECT_EQ(view.Fields.Protocol, UploadProtocolIndex("FTPS")); // declined: kept
    EXPECT_FALSE(view.PendingJob);

    ask.confirmAnswers = {true};
    dialog.TestConnectionClick();
    // Accepting switches the protocol field to FTP and starts a retest, which the second RunJob
    // performs.
    view.RunJob();
    EXPECT_EQ(view.Fields.Protocol, UploadProtocolIndex("FTP"));
    view.RunJob(); // tested again by plain FTP
    EXPECT_EQ(view.ConnectionLine, "Connected to " + server.Address() +
                                       " with FTP; nothing is encrypted: the password travels "
                                       "readable; /www can be written (the upload makes it).");
    // The connection test creates nothing on the server; its report only says that /www can be
    // made.
    EXPECT_TRUE(fs::is_empty(dir / "server"));
    EXPECT_TRUE(view.Buttons.FtpTest);
    EXPECT_TRUE(view.Buttons.Back);

    // The upload asks the same, and goes on by plain FTP once the user agrees.
    Target(dialog, Site().string());
    dialog.CreateStartClick();
    view.RunJob();
    // The field is set back to FTPS, so the upload meets the same missing TLS and asks the same
    // question.
    view.Fields.Protocol = UploadProtocolIndex("FTPS");
    ask.asked.clear();
    ask.confirmAnswers = {true};
    dialog.FtpStartClick();
    // The first job asks and switches to FTP; the second sends the files into www on the server.
    view.RunJob();
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("confirm: " + noTls)) << ask.asked[0];
    EXPECT_EQ(view.Fields.Protocol, UploadProtocolIndex("FTP"));
    view.RunJob();
    EXPECT_TRUE(fs::exists(dir / "server/www/index.html"));
}

TEST_F(GalleryDialogTest, ABrokenFrameIsReportedAndTheRestOfTheDialogIsPrepared) {
    // A resource folder of its own whose only frame, Cracked, has a good top-left piece and a
    // top-centre file that is not a picture.
    const fs::path resources = dir / "res";
    fs::create_directories(resources / "Frames" / "Cracked");
    fs::copy_file(PICTURON_SOURCE_DIR "/resources/Frames/Gold/tl.jpg",
                  resources / "Frames/Cracked/tl.jpg");
    fixtures::WriteBytes(resources / "Frames/Cracked/tc.jpg", "not a picture");
    // Built directly rather than through Open, so that it uses the resource folder above.
    GalleryDialog dialog({state, gallery, view, ask, texts, passwords},
                         {resources, dir / "data", dir / "home", dir / "data" / "FTPLog.txt"}, 1);
    dialog.FormCreate();
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("inform: The frame cannot be shown:\n\n"));
    EXPECT_NE(ask.asked[0].find("tc.jpg"), std::string::npos);
    // Pieces read before the broken one are shown; the broken piece and the pieces after it stay
    // empty. The pages and captions are still prepared.
    EXPECT_EQ(view.Pieces[0].Width(), 20); // read before the broken piece
    EXPECT_EQ(view.Pieces[1].Width(), 0);
    EXPECT_EQ(view.Title, "Translations");
    EXPECT_EQ(view.Captions["lblLangWord2"], "Sprache");
}

TEST_F(GalleryDialogTest, StartAndPublishAreEnabledByWhatTheFieldsAndTheFolderHoldAndSayWhyNot) {
    // A manifest with just its header marks Site as holding a gallery; the empty folder has none.
    fixtures::WriteBytes(Site() / OutputManifestName, std::string(OutputManifestHeader) + "\n");
    fs::create_directories(dir / "empty");
    const std::string createFirst =
        "Create the gallery first: the target folder holds no gallery yet.";
    const std::string chooseTarget = "Choose the target folder on the Create page first.";
    // FTP Start needs an existing gallery in the target and a server. Publish needs a target and a
    // server but no existing gallery, because it creates the gallery first.
    const struct {
        std::string Target, Server;
        bool FtpStart, Publish;
        std::string FtpStartHint, PublishHint;
    } cases[] = {
        {"", "", false, false, createFirst, chooseTarget},
        {"", "ftp.example.org", false, false, createFirst, chooseTarget},
        {(dir / "empty").string(), "", false, false, createFirst,
         "Set the server on the FTP page first."},
        {(dir / "empty").string(), "ftp.example.org", false, true, createFirst, ""},
        {Site().string(), "", true, false, "", "Set the server on the FTP page first."},
        {Site().string(), "ftp.example.org", true, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Target + " " + c.Server);
        // As the dialog opens with these settings, and as they are typed.
        state.GalleryIni.WriteString("Gallery", "Target directory", c.Target);
        state.GalleryIni.WriteString("FTP", "Server", c.Server);
        GalleryDialog& dialog = Open();
        // The first pass checks the hints as the dialog opens with these settings. The second
        // checks them after the fields are cleared and typed again, so both routes must agree.
        for (int typed = 0; typed < 2; ++typed) {
            EXPECT_EQ(view.Buttons.FtpStart, c.FtpStart);
            EXPECT_EQ(view.Buttons.Publish, c.Publish);
            EXPECT_EQ(view.Buttons.FtpStartHint, c.FtpStartHint);
            EXPECT_EQ(view.Buttons.PublishHint, c.PublishHint);
            EXPECT_EQ(view.Buttons.CreateStartHint, c.Target.empty() ? chooseTarget : "");
            // Nothing runs: the Cancel buttons say what they would stop.
            EXPECT_EQ(view.Buttons.CreateCancelHint,
                      "Cancel stops a create while one runs; none runs now.");
            EXPECT_FALSE(view.Buttons.FtpCancelHint.empty());
            EXPECT_EQ(view.Buttons.BackHint, "");
            dialog.TargetChanged("");
            dialog.ServerChanged("");
            dialog.TargetChanged(c.Target);
            dialog.ServerChanged(c.Server);
        }
    }
    // Start without a server says what to set instead of failing to connect.
    ask.asked.clear();
    view.Fields.Server = "";
    rules->FtpStartClick();
    EXPECT_FALSE(view.PendingJob);
    EXPECT_EQ(ask.asked, std::vector<std::string>{"inform: Set the server on the FTP page first."});

    // While one runs, nothing else starts, and the hints say so.
    Target(*rules, Site().string());
    rules->CreateStartClick();
    EXPECT_EQ(view.Buttons.PublishHint, "Wait until the work under way has ended.");
    EXPECT_EQ(view.Buttons.FtpStartHint, "Wait until the work under way has ended.");
    EXPECT_EQ(view.Buttons.BackHint, "Wait until the work under way has ended.");
    EXPECT_EQ(view.Buttons.CreateCancelHint, "");
}

class PublishTest : public GalleryDialogTest {
protected:
    // The settings are written before any dialog opens, so each test starts with a target, a
    // server, a user and an encoded password.
    PublishTest() {
        state.GalleryIni.WriteString("Gallery", "Target directory", Site().string());
        state.GalleryIni.WriteString("FTP", "Server", server.Address());
        state.GalleryIni.WriteString("FTP", "User", server.User);
        state.GalleryIni.WriteString("FTP", "Password", "czNjcmV0"); // Base64
    }

    // The gallery's files the server received so far (not the record of what it holds).
    int Received() {
        std::ifstream log(dir / "received");
        int files = 0;
        for (std::string line; std::getline(log, line);)
            files += line.find(UploadManifestName) == std::string::npos;
        return files;
    }

    // Declared before server, so the folder exists before the server is built on it.
    bool serverFolder_ = fs::create_directories(dir / "server");
    FtpServer server{dir / "server", "me", "s3cret", {{}, {}, dir / "received", 0}};
};

TEST_F(PublishTest, PublishSendsTheSiteAndThenOnlyWhatAChangedTitleChanged) {
    GalleryDialog& dialog = Open();
    EXPECT_TRUE(view.Buttons.Publish);
    // The site holds no gallery yet, so only Publish, which creates it first, is enabled.
    EXPECT_FALSE(view.Buttons.FtpStart);
    int gauge = -1;
    // The gauge may never go back; the last report must be 100.
    view.OnUploadProgress = [&](int percent) {
        EXPECT_GE(percent, gauge);
        gauge = percent;
    };
    dialog.PublishClick();
    // While publishing, only FTP Cancel can be pressed.
    EXPECT_EQ(Enabled(view.Buttons), (std::array{false, false, false, true, false, false}));
    view.RunJob();
    EXPECT_EQ(gauge, 100);
    EXPECT_EQ(Enabled(view.Buttons), (std::array{true, false, true, false, true, true}));
    const int all = Received();
    EXPECT_EQ(ask.asked, std::vector<std::string>{"inform: 2 pages and 2 pictures made, " +
                                                  std::to_string(all) + " files sent"});
    EXPECT_TRUE(fs::exists(dir / "server/page1/Image2.jpg"));

    ask.asked.clear();
    gauge = -1;
    // Changed in the state's settings rather than in the view; only the language-2 page uses this
    // title, so a single file is sent.
    state.GalleryIni.WriteString("Pic2", "Title2", "Zweites");
    dialog.PublishClick();
    view.RunJob();
    EXPECT_EQ(Received(), all + 1); // the page of language 2
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("inform: 1 page and ")) << ask.asked[0];
    EXPECT_TRUE(ask.asked[0].ends_with(" made, 1 file sent")) << ask.asked[0];
    EXPECT_NE(fixtures::ReadBytes(dir / "server/index2.html").find("Zweites"), std::string::npos);
}

TEST_F(PublishTest, ARunThatFailsOrIsCancelledSendsNothing) {
    GalleryDialog& dialog = Open();
    // Cancel while the pictures are made.
    view.OnUploadProgress = [&](int percent) {
        // A report strictly between 0 and 50 is taken as the picture stage, per the comment above.
        // Cancelling there sends nothing.
        if (percent > 0 && percent < 50)
            dialog.FtpCancelClick();
    };
    dialog.PublishClick();
    view.RunJob();
    EXPECT_EQ(ask.asked, std::vector<std::string>{
                             "inform: Publishing was cancelled before anything was sent."});
    view.OnUploadProgress = nullptr;

    ask.asked.clear();
    // A plain file as the target makes the create stage fail, so no file reaches the server.
    fixtures::WriteBytes(dir / "file", "not a folder");
    Target(dialog, (dir / "file").string());
    dialog.PublishClick();
    view.RunJob();
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(ask.asked[0].starts_with("inform: The gallery could not be created.\n\n"));
    EXPECT_EQ(Received(), 0);
    EXPECT_FALSE(fs::exists(dir / "server/index.html"));
    EXPECT_TRUE(view.Buttons.Back);
}

TEST_F(PublishTest, TheEditorPublishesTheStoredSettingsWithTheKeyringsPassword) {
    // The password is removed from the settings text, so the upload can only succeed with the
    // keyring's copy.
    state.GalleryIni.WriteString("FTP", "Password", "");
    keyring.Write(id, server.Password);
    QueuedJobs jobs;
    std::vector<int> gauge;
    int changes = 0;
    // The editor's publisher gets its own job queue, a gauge recorder and a change counter instead
    // of a view.
    EditorPublish publish({state,
                           gallery,
                           ask,
                           texts,
                           passwords,
                           jobs,
                           [&](int percent) { gauge.push_back(percent); },
                           [&] { ++changes; },
                           {}},
                          {PICTURON_SOURCE_DIR "/resources", dir / "data", dir / "home",
                           dir / "data" / "FTPLog.txt"});
    publish.PublishClick(1);
    EXPECT_TRUE(publish.Running());
    // Publishing is running, yet no job is queued: it waits for the keyring's read, which RunAll
    // delivers.
    EXPECT_TRUE(jobs.Waiting.empty()); // until the keyring has answered
    keyringCalls.RunAll();
    ASSERT_TRUE(jobs.RunNext());
    EXPECT_FALSE(publish.Running());
    EXPECT_EQ(gauge.back(), 100);
    // The state changed three times: waiting for the keyring, publishing, and done.
    EXPECT_EQ(changes, 3); // waiting, publishing, done
    EXPECT_EQ(ask.asked, std::vector<std::string>{"inform: 2 pages and 2 pictures made, " +
                                                  std::to_string(Received()) + " files sent"});
    EXPECT_TRUE(fs::exists(dir / "server/index.html"));

    // FTPS to a server without TLS: asked, as the settings dialog asks; once agreed the
    // gallery keeps plain FTP and the upload goes on without making the pages again.
    ask.asked.clear();
    state.GalleryIni.WriteString("FTP", "Protocol", "FTPS");
    state.GalleryIni.WriteString("Pic2", "Title2", "Zweites");
    ask.confirmAnswers = {true};
    publish.PublishClick(1);
    // The keeper already holds the password, so a job is queued at once. That job asks the plain
    // FTP question, and the accepted answer writes FTP into the settings.
    ASSERT_TRUE(jobs.RunNext());
    ASSERT_EQ(ask.asked.size(), 1u);
    EXPECT_TRUE(
        ask.asked[0].starts_with("confirm: " + server.Address() + " offers no encryption (TLS)"))
        << ask.asked[0];
    EXPECT_TRUE(ask.asked[0].ends_with("Use plain FTP for this gallery? Anyone on the way to the "
                                       "server can then read the password and the files."));
    EXPECT_EQ(state.GalleryIni.ReadString("FTP", "Protocol", ""), "FTP");
    // The second job uploads over plain FTP; only the changed language-2 page is made again.
    ASSERT_TRUE(jobs.RunNext());
    EXPECT_FALSE(publish.Running());
    ASSERT_EQ(ask.asked.size(), 2u);
    EXPECT_TRUE(ask.asked[1].starts_with("inform: 1 page and ")) << ask.asked[1];
    EXPECT_NE(fixtures::ReadBytes(dir / "server/index2.html").find("Zweites"), std::string::npos);

    // Without a server there is nothing to start: the user is told what to do.
    ask.asked.clear();
    state.GalleryIni.WriteString("FTP", "Server", "");
    // With an empty server nothing starts and nothing is running; the user is told what to set
    // instead.
    publish.PublishClick(1);
    EXPECT_FALSE(publish.Running());
    EXPECT_EQ(ask.asked, std::vector<std::string>{"inform: Set the server on the FTP page first."});
}
