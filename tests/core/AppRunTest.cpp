/*
 * Exercises AppRun start-up and closing against a temporary folder tree, with FakeMainWindow
 * recording window events and FakePrompter holding queued answers and recording each question
 * asked. The fixture builds a resources folder with two language scripts and an empty Documents
 * folder, then wires one AppRun to the fixture's window, prompter, state, texts, clock and
 * password store. Tests check the files AppRun leaves behind (gallery database, options ini,
 * backup and kept damaged copies) and the exact order of window events. Answers are queued on the
 * prompter before the call that asks for them.
 */
#include "AppRun.h"

#include "Errors.h"
#include "FakeMainWindow.h"
#include "FakePrompter.h"
#include "FileDamage.h"
#include "GalleryDatabase.h"
#include "GalleryId.h"
#include "TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class AppRunTest : public testing::Test {
protected:
    // English.lng holds only an empty Captions section, while German.lng carries the one
    // translated message that the exit-question and language-click tests look for. Documents is
    // made empty, so a first start finds no data folder under it and falls back to the shared one.
    AppRunTest() {
        fs::create_directories(dir / "res" / "LScripts");
        WriteFile(dir / "res/LScripts/English.lng", "[Captions]\n");
        WriteFile(dir / "res/LScripts/German.lng",
                  "[Messages]\nDo you really want to exit the program?=Wirklich beenden?\n");
        fs::create_directories(dir / "home" / "Documents");
    }

    // The data folder a first start is expected to create when Documents holds no Morbel/Picturon
    // folder.
    fs::path SharedDataFolder() const { return dir / "shared" / "Morbel" / "Picturon"; }

    // Starts the program; the first-run question is answered with English.
    void Start() {
        prompter.listAnswers.push_back("English");
        run.StartUp();
    }

    // Counts Project rows whose settings were saved; closing writes one for the open gallery, so
    // this shows whether that save happened.
    int SettingsRows() {
        return run.State()
            .GalleryDb()
            .Query("SELECT Id FROM Project WHERE Settings IS NOT NULL")
            .RowCount();
    }

    // Members are initialised in declaration order, so dir comes first for run's paths and run
    // stays last because it takes references to every member above it.
    TempDir dir;
    FakeMainWindow window;
    FakePrompter prompter;
    SystemClock clock;
    SessionPasswordStore passwords;
    AppState state;
    Translator texts;
    // The first group gives the home root, an empty middle root and the shared root, with no
    // direct data folder (nullopt) and the resources folder; the window fills four of the five
    // interface slots.
    AppRun run{
        {{(dir / "home").string(), "", (dir / "shared").string()}, std::nullopt, dir / "res"},
        {window, window, window, window, prompter},
        {state, texts, clock, passwords}};
};

} // namespace

// With nothing on disk, start-up asks for a language and puts the data under the shared root, not
// under Documents.
TEST_F(AppRunTest, FirstStartMakesTheDataFolderDatabaseAndOptions) {
    Start();
    const fs::path data = SharedDataFolder();
    EXPECT_EQ(run.Folders()->DataFolder(), data);
    EXPECT_FALSE(fs::exists(dir / "home" / "Documents" / "Morbel"));
    TSQLiteDatabase db(data / "Picturon.db");
    EXPECT_TRUE(db.HasTable("PROJECT"));
    EXPECT_TRUE(db.HasTable("PICS"));
    EXPECT_EQ(TMegaIni(data / "Picturon.ini").ReadString("Language", "File", ""), "English.lng");

    // Pins the whole start-up order, so moving any step inside StartUp breaks this test.
    EXPECT_EQ(window.events,
              (std::vector<std::string>{"splash", "splash 50", "accept drops", "apply options",
                                        "prepare pages", "splash 100", "pause 1000", "close splash",
                                        "dock title bar", "hide id column", "list",
                                        "page galleries", "title Galleries", "page galleries"}));
    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"list: Please select language:"}));
    // The English choice selects Donation.rtf; German selects Spenden.rtf, as the next test shows.
    EXPECT_EQ(window.donation, dir / "res/Texts/Donation.rtf");
    EXPECT_EQ(run.DialogOptions().CaptionYes, "Yes");
}

// An ini already under Documents/Morbel/Picturon makes that the data folder: no question is asked,
// the shared root is never made, and the stored German language is applied.
TEST_F(AppRunTest, AnExistingDataFolderUnderDocumentsIsUsed) {
    const fs::path data = dir / "home" / "Documents" / "Morbel" / "Picturon";
    fs::create_directories(data);
    WriteFile(data / "Picturon.ini", "[Language]\r\nFile=German.lng\r\n");
    run.StartUp();
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(fs::exists(data / "Picturon.db"));
    EXPECT_FALSE(fs::exists(dir / "shared"));
    EXPECT_EQ(window.applied.SelectedLanguageEntry(), "German.lng");
    EXPECT_EQ(window.donation, dir / "res/Texts/Spenden.rtf");
}

// A folder named Picturon.db cannot be opened as a database, so StartUp throws an error that names
// the full path.
TEST_F(AppRunTest, ADatabaseThatCannotBeOpenedStopsStartUpAndNamesThePath) {
    // A folder in the way: a file that is no database is a damaged one (offered its backup).
    fs::create_directories(SharedDataFolder() / "Picturon.db" / "in the way");
    try {
        Start();
        FAIL() << "no error";
    } catch (const ESQLiteException& e) {
        EXPECT_EQ(std::string(e.what()), "The gallery database \"" +
                                             (SharedDataFolder() / "Picturon.db").string() +
                                             "\" cannot be opened. Check that its folder exists "
                                             "and that you may read and write there (unable to "
                                             "open database file).");
    }
    // The folder in the way is left in place, not moved aside.
    EXPECT_TRUE(fs::exists(SharedDataFolder() / "Picturon.db" / "in the way"));
    // Start-up got as far as docking the title bar, then stopped before the gallery list was
    // prepared or filled.
    EXPECT_TRUE(window.Saw("dock title bar"));
    EXPECT_FALSE(window.Saw("hide id column"));
    EXPECT_FALSE(window.Saw("list"));

    // The program goes on without a database: closing still works.
    EXPECT_TRUE(run.CloseRequest());
}

// A plain file named shared blocks creating the data folder; the failure surfaces as EInOutError
// only once the splash has closed.
TEST_F(AppRunTest, ADataFolderThatCannotBeMadeShowsAsTheOpenError) {
    WriteFile(dir / "shared", "a file where a folder belongs");
    prompter.listAnswers.push_back("English");
    EXPECT_THROW(run.StartUp(), EInOutError); // the options file cannot be written
    EXPECT_EQ(window.events.back(), "close splash");
}

// An empty root group with a direct data folder: the nested folders are created and the database
// is placed there.
TEST_F(AppRunTest, ADataFolderGivenDirectlyIsMadeAndUsed) {
    AppRun scripted({{}, dir / "data" / "here", dir / "res"},
                    {window, window, window, window, prompter}, {state, texts, clock, passwords});
    prompter.listAnswers.push_back("English");
    scripted.StartUp();
    EXPECT_TRUE(fs::exists(dir / "data" / "here" / "Picturon.db"));
}

TEST_F(AppRunTest, ClosingAsksSavesTheGalleryAndTheOptions) {
    Start();
    prompter.inputAnswers = {"Trip"};
    run.Projects().NewGallery();
    run.State().GalleryIni.WriteString("Pic1", "Title1", "Beach");
    run.Options().General[ProgramOptions::AutobackupDatabase] = false;
    run.Options().MenuPosition = 1;

    // A refused exit returns false and still saves the gallery's settings row, but leaves the
    // options file untouched, so Menu position reads empty.
    prompter.confirmAnswers = {false};
    EXPECT_FALSE(run.CloseRequest());
    EXPECT_EQ(prompter.asked.back(), "confirm: Do you really want to exit the program?");
    EXPECT_EQ(SettingsRows(), 1); // saved although the window stays
    EXPECT_EQ(
        TMegaIni(SharedDataFolder() / "Picturon.ini").ReadString("General", "Menu position", ""),
        "");

    // Only a confirmed exit writes the options, including the changed menu position and the
    // language.
    prompter.confirmAnswers = {true};
    EXPECT_TRUE(run.CloseRequest());
    const TMegaIni options(SharedDataFolder() / "Picturon.ini");
    EXPECT_EQ(options.ReadString("General", "Menu position", ""), "1");
    EXPECT_EQ(options.ReadString("Language", "File", ""), "English.lng");
    // 1536 is 4/5 of a 1920-wide screen.
    EXPECT_EQ(options.ReadString("Window", "Width", ""),
              "1536"); // the first window, 4/5 of the screen
    // AutobackupDatabase was switched off above, so no .bak file appears.
    EXPECT_FALSE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
}

TEST_F(AppRunTest, TheNextStartReopensTheGalleryOnThePageItWasOn) {
    Start();
    prompter.inputAnswers = {"Trip"};
    run.Projects().NewGallery();
    // The editor page is read back from the window when closing and stored under Last gallery.
    window.editorPage = 3;
    EXPECT_TRUE(run.CloseRequest());
    const TMegaIni options(SharedDataFolder() / "Picturon.ini");
    EXPECT_EQ(options.ReadString("Last gallery", "Id", ""), run.State().GalleryId);
    EXPECT_EQ(options.ReadString("Last gallery", "Editor page", ""), "3");
    EXPECT_EQ(options.ReadString("Last gallery", "Page", ""), "Editor");

    FakeMainWindow nextWindow;
    FakePrompter nextPrompter;
    AppState nextState;
    Translator nextTexts;
    // A second program run on the same folders, with fresh window, prompter, state and texts but
    // the same clock and password store.
    AppRun next{
        {{(dir / "home").string(), "", (dir / "shared").string()}, std::nullopt, dir / "res"},
        {nextWindow, nextWindow, nextWindow, nextWindow, nextPrompter},
        {nextState, nextTexts, clock, passwords}};
    // nextPrompter has no answers queued, since the options file written by the first run already
    // names a language.
    next.StartUp();
    EXPECT_EQ(nextState.GalleryId, run.State().GalleryId);
    EXPECT_EQ(nextState.GalleryName, "Trip");
    EXPECT_EQ(nextWindow.page, Page::MainGallery);
    EXPECT_EQ(nextWindow.editorPage, 3);
    EXPECT_EQ(nextWindow.title, "Trip");
}

TEST_F(AppRunTest, TheExitQuestionFollowsTheOptionAndTheLanguage) {
    fs::create_directories(SharedDataFolder());
    // Option 1=1 turns on the option that is cleared further down, so the first close asks nothing
    // and simply returns true.
    WriteFile(SharedDataFolder() / "Picturon.ini",
              "[General]\r\nOption 1=1\r\n[Language]\r\nFile=German.lng\r\n");
    run.StartUp();
    EXPECT_TRUE(run.CloseRequest());
    EXPECT_TRUE(prompter.asked.empty());

    run.Options().General[ProgramOptions::DoNotShowExitDialog] = false;
    prompter.confirmAnswers = {false};
    EXPECT_FALSE(run.CloseRequest());
    // The question text comes from the Messages section of German.lng.
    EXPECT_EQ(prompter.asked.back(), "confirm: Wirklich beenden?");
}

TEST_F(AppRunTest, AutobackupRunsOnlyOnAConfirmedExit) {
    Start();
    run.Options().General[ProgramOptions::AutobackupDatabase] = true;
    // The first close takes false and is refused; the second takes true.
    prompter.confirmAnswers = {false, true};
    EXPECT_FALSE(run.CloseRequest());
    EXPECT_FALSE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
    // Cleared so that Saw sees only the events of the confirmed close, during which the backup
    // shows its progress.
    window.events.clear();
    EXPECT_TRUE(run.CloseRequest());
    EXPECT_TRUE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
    EXPECT_TRUE(window.Saw("progress 100"));
}

TEST_F(AppRunTest, ClosingWithNoGalleryOpenWritesNoRow) {
    Start();
    // The stored gallery is never opened, so no gallery id is set and closing has no settings row
    // to write.
    run.State().Store().InsertGallery("45352.5", "From an earlier run");
    prompter.confirmAnswers = {true};
    EXPECT_TRUE(run.CloseRequest());
    EXPECT_EQ(SettingsRows(), 0);
}

TEST_F(AppRunTest, ALanguageClickStoresTheChoiceAndRetranslates) {
    Start();
    run.LanguageClick("German.lng");
    EXPECT_EQ(TMegaIni(SharedDataFolder() / "Picturon.ini").ReadString("Language", "File", ""),
              "German.lng");
    EXPECT_EQ(run.Texts().LangText("Messages", "Do you really want to exit the program?"),
              "Wirklich beenden?");
    // Retranslating the window is the last step of a language click.
    EXPECT_EQ(window.events.back(), "apply language");
    EXPECT_EQ(window.donation, dir / "res/Texts/Spenden.rtf");
    EXPECT_EQ(run.Options().SelectedLanguageEntry(), "German.lng");
    EXPECT_EQ(run.DialogOptions().CaptionYes, "Yes"); // captions follow from the next start
}

TEST_F(AppRunTest, PickedMessageColoursTakeEffectAtOnce) {
    Start();
    run.SetMessageStartColor(0x0000FF);
    run.SetMessageEndColor(0x00FF00);
    EXPECT_EQ(run.DialogOptions().StartColor, 0x0000FF);
    EXPECT_EQ(run.DialogOptions().EndColor, 0x00FF00);
    prompter.confirmAnswers = {true};
    run.CloseRequest();
    // The colour 0x0000FF is stored as the integer 255.
    EXPECT_EQ(
        TMegaIni(SharedDataFolder() / "Picturon.ini").ReadInteger("Messages", "Start color", 0),
        255);
}

namespace {

// A run of the program on a data folder of its own, as a later start of it.
struct LaterRun {
    // Passes no roots, only a direct data folder, so each LaterRun gets its own window, prompter
    // and state while sharing texts, clock and passwords.
    LaterRun(const fs::path& data, const fs::path& resources, Translator& texts, const Clock& clock,
             PasswordStore& passwords)
        : run({{}, data, resources}, {window, window, window, window, prompter},
              {state, texts, clock, passwords}) {}

    // Names of the galleries start-up handed to the fake window's list, in list order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& gallery : window.list)
            names.push_back(gallery.Name);
        return names;
    }

    FakeMainWindow window;
    FakePrompter prompter;
    AppState state;
    AppRun run;
};

// Sorted so that comparing two listings does not depend on the directory iteration order.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(AppRunTest, ADamagedDatabaseIsReplacedOnlyAsTheUserChooses) {
    enum class Backup { Good, Damaged, Missing };
    struct Case {
        const char* name;
        Backup backup;
        bool yes;
        const char* question;               // a part of the one question asked
        std::vector<std::string> galleries; // listed after a start
        const char* database = nullptr;     // the file's bytes; a damaged gallery database if none
    };
    // Each case pairs a backup state with the user's answer; the last writes plain text as the
    // database, so the question reports it as not a database while the good backup is still
    // restored.
    const Case cases[] = {
        {"restored", Backup::Good, true, "Restore the last good backup, made ", {"Backed up"}},
        {"left as it is", Backup::Good, false, "No ends Picturon and leaves both files", {}},
        {"started empty", Backup::Missing, true, "Start with an empty gallery database?", {}},
        {"left without backup", Backup::Damaged, false, "is missing or damaged too", {}},
        {"no database at all",
         Backup::Good,
         true,
         " is damaged (file is not a database). ",
         {"Backed up"},
         "the first page is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / c.name, database = data / "Picturon.db",
                       backup = data / "Picturon.db.bak";
        fs::create_directories(data);
        WriteFile(data / "Picturon.ini", "[Language]\r\nFile=English.lng\r\n");
        // A damaged backup is first built as a good one and then damaged in the middle.
        if (c.backup != Backup::Missing) {
            MakeGalleryDatabase(backup, {"Backed up"});
            if (c.backup == Backup::Damaged)
                DamageMiddle(backup);
            // Aged by 72 hours so that the backup's time, quoted in the question, differs from the
            // time of the start.
            fs::last_write_time(backup, fs::file_time_type::clock::now() - std::chrono::hours(72));
        }
        if (c.database) {
            WriteFile(database, c.database);
        } else {
            MakeGalleryDatabase(database, {"Backed up", "Made later"});
            DamageMiddle(database);
        }
        // Bytes are captured before start-up, so the test can tell whether the damaged file was
        // kept or left unchanged.
        const std::string damaged = ReadFile(database);
        // The backup is read only when one exists, and compared only in those cases.
        const std::string good = c.backup == Backup::Missing ? "" : ReadFile(backup);
        const auto filesBefore = FilesIn(data);

        LaterRun later(data, dir / "res", texts, clock, passwords);
        later.prompter.confirmAnswers = {c.yes};
        // StartUp returns the user's answer: yes goes on, no stops the start.
        EXPECT_EQ(later.run.StartUp(), c.yes);
        // Exactly one question is asked, whatever the case.
        ASSERT_EQ(later.prompter.asked.size(), 1u);
        const std::string& question = later.prompter.asked[0];
        EXPECT_NE(question.find("\"" + database.string() + "\" is damaged ("), std::string::npos)
            << question;
        EXPECT_NE(question.find(c.question), std::string::npos) << question;
        if (c.backup == Backup::Good) {
            const auto made = std::chrono::file_clock::to_sys(fs::last_write_time(backup));
            EXPECT_NE(question.find(LocalTimeText(made)), std::string::npos) << question;
        }
        if (c.backup != Backup::Missing) {
            EXPECT_EQ(ReadFile(backup), good);
        }
        // Refusing leaves the folder exactly as it was, with the same file names and bytes, and no
        // gallery list.
        if (!c.yes) {
            EXPECT_EQ(ReadFile(database), damaged);
            EXPECT_EQ(FilesIn(data), filesBefore);
            EXPECT_FALSE(later.window.Saw("list"));
            continue;
        }
        // After a yes, the galleries come from the restored backup, or from an empty new database
        // when there is no backup.
        EXPECT_EQ(later.Listed(), c.galleries);
        const auto files = FilesIn(data);
        const auto kept = std::find_if(files.begin(), files.end(), [](const std::string& name) {
            // rfind with position 0 matches only names that begin with the prefix.
            return name.rfind("Picturon.db.damaged-", 0) == 0;
        });
        ASSERT_NE(kept, files.end());
        // The damaged file's kept name must appear in the question, and its bytes must match the
        // damaged original.
        EXPECT_NE(question.find("kept as \"" + *kept + "\""), std::string::npos) << question;
        EXPECT_EQ(ReadFile(data / *kept), damaged);
    }
}

TEST_F(AppRunTest, DamageTheClosingBackupFindsKeepsTheBackupAndIsOfferedAtTheNextStart) {
    const fs::path data = dir / "data", database = data / "Picturon.db",
                   backup = data / "Picturon.db.bak";
    fs::create_directories(data);
    // With both General options on, the close asks no exit question but still reaches the backup
    // step that finds the damage.
    WriteFile(data / "Picturon.ini",
              "[General]\r\nOption 1=1\r\nOption 2=1\r\n[Language]\r\nFile=English.lng\r\n");
    MakeGalleryDatabase(database, {"Lake"});
    fs::copy_file(database, backup);
    fs::last_write_time(backup, fs::file_time_type::clock::now() - std::chrono::hours(72));
    const std::string good = ReadFile(backup);
    {
        AppState sound; // a session that left the file trusted
        // The session ends with this block, before the program run below starts.
        sound.OpenDatabase(database);
    }
    {
        LaterRun running(data, dir / "res", texts, clock, passwords);
        EXPECT_TRUE(running.run.StartUp());
        // The damage comes after a successful start-up, so only the backup made on closing can
        // find it.
        DamageMiddle(database); // a failing disk while the program runs
        EXPECT_TRUE(running.run.CloseRequest());
        // The one message says the existing backup was left as it is instead of being overwritten
        // with the damaged database.
        ASSERT_EQ(running.prompter.asked.size(), 1u);
        EXPECT_NE(running.prompter.asked[0].find("\"" + backup.string() + "\" was kept as it is"),
                  std::string::npos)
            << running.prompter.asked[0];
    }
    EXPECT_EQ(ReadFile(backup), good);
    LaterRun next(data, dir / "res", texts, clock, passwords);
    // The next start finds the damaged database and offers the kept backup; answering no makes
    // StartUp return false.
    next.prompter.confirmAnswers = {false};
    EXPECT_FALSE(next.run.StartUp());
    ASSERT_EQ(next.prompter.asked.size(), 1u);
    EXPECT_NE(next.prompter.asked[0].find("Restore the last good backup"), std::string::npos)
        << next.prompter.asked[0];
}
