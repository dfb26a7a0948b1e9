#include "AppRun.h"

#include "Errors.h"
#include "FakeMainWindow.h"
#include "FakePrompter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class AppRunTest : public testing::Test {
protected:
    AppRunTest() {
        fs::create_directories(dir / "res" / "LScripts");
        WriteFile(dir / "res/LScripts/English.lng", "[Captions]\n");
        WriteFile(dir / "res/LScripts/German.lng",
                  "[Messages]\nDo you really want to exit the program?=Wirklich beenden?\n");
        fs::create_directories(dir / "home" / "Documents");
    }

    fs::path SharedDataFolder() const { return dir / "shared" / "Morbel" / "Picturon"; }

    // Starts the program; the first-run question is answered with English.
    void Start() {
        prompter.listAnswers.push_back("English");
        run.StartUp();
    }

    int SettingsRows() {
        return run.State()
            .GalleryDb()
            .Query("SELECT Id FROM Project WHERE Settings IS NOT NULL")
            .RowCount();
    }

    TempDir dir;
    FakeMainWindow window;
    FakePrompter prompter;
    SystemClock clock;
    SessionPasswordStore passwords;
    AppState state;
    Translator texts;
    AppRun run{
        {{(dir / "home").string(), "", (dir / "shared").string()}, std::nullopt, dir / "res"},
        {window, window, window, window, prompter},
        {state, texts, clock, passwords}};
};

} // namespace

TEST_F(AppRunTest, FirstStartMakesTheDataFolderDatabaseAndOptions) {
    Start();
    const fs::path data = SharedDataFolder();
    EXPECT_EQ(run.Folders()->DataFolder(), data);
    EXPECT_FALSE(fs::exists(dir / "home" / "Documents" / "Morbel"));
    TSQLiteDatabase db(data / "Picturon.db");
    EXPECT_TRUE(db.HasTable("PROJECT"));
    EXPECT_TRUE(db.HasTable("PICS"));
    EXPECT_EQ(TMegaIni(data / "Picturon.ini").ReadString("Language", "File", ""), "English.lng");

    EXPECT_EQ(window.events,
              (std::vector<std::string>{"splash", "splash 50", "accept drops", "apply options",
                                        "prepare pages", "splash 100", "pause 1000", "close splash",
                                        "dock title bar", "hide id column", "list",
                                        "page galleries", "title Galleries", "page galleries"}));
    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"list: Please select language:"}));
    EXPECT_EQ(window.donation, dir / "res/Texts/Donation.rtf");
    EXPECT_EQ(run.DialogOptions().CaptionYes, "Yes");
}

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

TEST_F(AppRunTest, ADatabaseThatCannotBeOpenedStopsStartUpAndNamesThePath) {
    fs::create_directories(SharedDataFolder());
    WriteFile(SharedDataFolder() / "Picturon.db", "not a database");
    try {
        Start();
        FAIL() << "no error";
    } catch (const ESQLiteException& e) {
        EXPECT_EQ(std::string(e.what()), "Failed to open database \"" +
                                             (SharedDataFolder() / "Picturon.db").string() +
                                             "\" : file is not a database");
    }
    EXPECT_EQ(ReadFile(SharedDataFolder() / "Picturon.db"), "not a database");
    EXPECT_TRUE(window.Saw("dock title bar"));
    EXPECT_FALSE(window.Saw("hide id column"));
    EXPECT_FALSE(window.Saw("list"));

    // The program goes on without a database: closing still works.
    EXPECT_TRUE(run.CloseRequest());
}

TEST_F(AppRunTest, ADataFolderThatCannotBeMadeShowsAsTheOpenError) {
    WriteFile(dir / "shared", "a file where a folder belongs");
    prompter.listAnswers.push_back("English");
    EXPECT_THROW(run.StartUp(), EInOutError); // the options file cannot be written
    EXPECT_EQ(window.events.back(), "close splash");
}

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

    prompter.confirmAnswers = {false};
    EXPECT_FALSE(run.CloseRequest());
    EXPECT_EQ(prompter.asked.back(), "confirm: Do you really want to exit the program?");
    EXPECT_EQ(SettingsRows(), 1); // saved although the window stays
    EXPECT_EQ(
        TMegaIni(SharedDataFolder() / "Picturon.ini").ReadString("General", "Menu position", ""),
        "");

    prompter.confirmAnswers = {true};
    EXPECT_TRUE(run.CloseRequest());
    const TMegaIni options(SharedDataFolder() / "Picturon.ini");
    EXPECT_EQ(options.ReadString("General", "Menu position", ""), "1");
    EXPECT_EQ(options.ReadString("Language", "File", ""), "English.lng");
    EXPECT_EQ(options.ReadString("Window", "Width", ""), "640");
    EXPECT_FALSE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
}

TEST_F(AppRunTest, TheExitQuestionFollowsTheOptionAndTheLanguage) {
    fs::create_directories(SharedDataFolder());
    WriteFile(SharedDataFolder() / "Picturon.ini",
              "[General]\r\nOption 1=1\r\n[Language]\r\nFile=German.lng\r\n");
    run.StartUp();
    EXPECT_TRUE(run.CloseRequest());
    EXPECT_TRUE(prompter.asked.empty());

    run.Options().General[ProgramOptions::DoNotShowExitDialog] = false;
    prompter.confirmAnswers = {false};
    EXPECT_FALSE(run.CloseRequest());
    EXPECT_EQ(prompter.asked.back(), "confirm: Wirklich beenden?");
}

TEST_F(AppRunTest, AutobackupRunsOnlyOnAConfirmedExit) {
    Start();
    run.Options().General[ProgramOptions::AutobackupDatabase] = true;
    prompter.confirmAnswers = {false, true};
    EXPECT_FALSE(run.CloseRequest());
    EXPECT_FALSE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
    window.events.clear();
    EXPECT_TRUE(run.CloseRequest());
    EXPECT_TRUE(fs::exists(SharedDataFolder() / "Picturon.db.bak"));
    EXPECT_TRUE(window.Saw("progress 100"));
}

TEST_F(AppRunTest, ClosingWithNoGalleryOpenWritesNoRow) {
    Start();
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
    EXPECT_EQ(
        TMegaIni(SharedDataFolder() / "Picturon.ini").ReadInteger("Messages", "Start color", 0),
        255);
}
