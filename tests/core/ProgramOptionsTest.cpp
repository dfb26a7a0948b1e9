/*
 * Tests that ProgramOptionsFile reads an INI file into the options, the main window, the
 * translator and the dialog settings, and writes them back. The fixture builds a temporary
 * resource folder with two language scripts. Load is called against fakes so each test can preset
 * answers and inspect what was asked and set. On a first run Load asks the prompter for a language
 * and writes that choice. Save, ChooseLanguage, LanguageName and DonationFile are checked against
 * the keys or bytes they leave in the file, and a second Load stands in for a restart.
 */
#include "ProgramOptions.h"

#include "Errors.h"
#include "FakeFormWindow.h"
#include "FakePrompter.h"
#include "MegaIni.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class ProgramOptionsTest : public testing::Test {
protected:
    // English.lng holds only an empty Captions section, so its captions fall back to the built-in
    // English texts; German.lng gives a display name and two captions.
    ProgramOptionsTest() {
        fs::create_directories(dir / "res" / "LScripts");
        WriteFile(dir / "res/LScripts/English.lng", "[Captions]\n");
        WriteFile(dir / "res/LScripts/German.lng",
                  "[Language]\nName=Deutsch\n[Captions]\nYes=Ja\nNo=Nein\n");
    }

    fs::path OptionsPath() const { return dir / "Picturon.ini"; }
    ProgramOptions Load() { return file.Load(window, prompter, translator, dialogs); }

    // Declared first so the folder exists before file points into it, and it is destroyed after
    // every member that uses it.
    TempDir dir;
    ProgramOptionsFile file{dir / "Picturon.ini", dir / "res"};
    FakeWindow window;
    FakePrompter prompter;
    Translator translator;
    OptionsType dialogs;
};

} // namespace

TEST_F(ProgramOptionsTest, FirstRunAsksForALanguageAndStoresIt) {
    // The order of the offered list is not fixed, hence the sort below.
    prompter.listAnswers = {"German"};
    const ProgramOptions options = Load();

    ASSERT_EQ(prompter.listsOffered.size(), 1u);
    auto offered = prompter.listsOffered[0];
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(prompter.asked[0], "list: Please select language:");
    // The first-run file holds only the chosen language, in CRLF lines after a leading blank line.
    EXPECT_EQ(ReadFile(OptionsPath()), "\r\n[Language]\r\nFile=German.lng\r\n");

    EXPECT_EQ(options.LanguageFile, "German.lng");
    EXPECT_EQ(options.SelectedLanguageEntry(), "German.lng");
    EXPECT_EQ(translator.ActiveLanguageFile(), dir / "res/LScripts/German.lng");
    EXPECT_EQ(file.DonationFile(options.SelectedLanguageEntry()), dir / "res/Texts/Spenden.rtf");
    EXPECT_EQ(dialogs.CaptionYes, "Ja");
    // German.lng has no OK caption, so the English default fills it.
    EXPECT_EQ(dialogs.CaptionOK, "OK");

    // defaults for everything else
    EXPECT_EQ(options.General, (std::array<bool, 2>{false, false}));
    EXPECT_EQ(options.MenuPosition, 0);
    EXPECT_EQ(dialogs.StartColor, 65535);
    EXPECT_EQ(dialogs.EndColor, 16711935);
    EXPECT_EQ(options.Look, ProgramLook::System);
    // The first window: four fifths of the 1921 x 1081 screen, centred.
    EXPECT_EQ(std::tuple(window.left, window.top, window.width, window.height),
              std::tuple(192, 108, 1536, 864));
    // The geometry above truncates: 1921 * 4 / 5 = 1536.8 gives 1536 and (1921 - 1536) / 2 = 192.5
    // gives 192, and likewise 864 and 108 for the height.
    EXPECT_EQ(window.color, clBtnFace);
}

TEST_F(ProgramOptionsTest, TheLookAndAStoredWindowSizeAreKept) {
    // Look is stored in lower case to show it is read regardless of letter case.
    WriteFile(OptionsPath(), "[Language]\nFile=English.lng\n[Window]\nWidth=700\nHeight=500\n"
                             "[General]\nLook=classic\n");
    ProgramOptions options = Load();
    EXPECT_EQ(options.Look, ProgramLook::Classic);
    EXPECT_EQ(std::pair(window.width, window.height), std::pair(700, 500));

    // The look must survive a save and reload in both directions, and the last check shows it is
    // written capitalised.
    options.Look = ProgramLook::System;
    file.Save(options, window);
    EXPECT_EQ(Load().Look, ProgramLook::System);
    options.Look = ProgramLook::Classic;
    file.Save(options, window);
    EXPECT_EQ(Load().Look, ProgramLook::Classic);
    EXPECT_NE(ReadFile(OptionsPath()).find("Look=Classic"), std::string::npos);
}

TEST_F(ProgramOptionsTest, TheLanguagesAreOfferedByNameWithTheSystemsOneChosen) {
    WriteFile(dir / "res/LScripts/Czech.lng", "[Captions]\n");
    WriteFile(dir / "res/LScripts/Swedish.lng", "[Captions]\n");
    // Each locale names the 0-based index to preselect in the list Czech, English, German,
    // Swedish: German is 2 and Swedish 3, while a locale without a script, an empty one or C falls
    // back to English at 1.
    const std::pair<const char*, std::size_t> cases[] = {
        {"de_DE.UTF-8", 2}, {"sv_SE", 3}, {"fr_FR.UTF-8", 1}, {"", 1}, {"C", 1}};
    for (const auto& [locale, preselected] : cases) {
        SCOPED_TRACE(locale);
        // Removing the file turns every Load into a first run, so the list is offered again.
        fs::remove(OptionsPath());
        prompter.listsOffered.clear();
        file.Load(window, prompter, translator, dialogs, locale);
        EXPECT_EQ(prompter.listsOffered.at(0),
                  (std::vector<std::string>{"Czech", "English", "German", "Swedish"}));
        EXPECT_EQ(prompter.preselected, preselected);
    }
}

TEST_F(ProgramOptionsTest, ClosingTheFirstQuestionWithoutAChoiceMeansEnglish) {
    // No answer is prepared, which acts like closing the question: English is chosen and written.
    const ProgramOptions options = Load();
    EXPECT_EQ(options.LanguageFile, "English.lng");
    EXPECT_EQ(TMegaIni(OptionsPath()).ReadString("Language", "File", ""), "English.lng");
}

TEST_F(ProgramOptionsTest, NoScriptsFolderOffersNothingAndStoresEnglish) {
    fs::remove_all(dir / "res" / "LScripts");
    const ProgramOptions options = Load();
    EXPECT_TRUE(prompter.listsOffered.at(0).empty());
    EXPECT_EQ(options.LanguageFile, "English.lng");
    EXPECT_EQ(options.SelectedLanguage, -1);
    EXPECT_EQ(dialogs.CaptionYes, "Yes");
}

TEST_F(ProgramOptionsTest, StoredOptionsAreReadAndAStrangeFileSelectsNothing) {
    // Option 1 maps to DoNotShowExitDialog and Menu position 1 puts the menu on the right; keys
    // absent here, such as End color, keep their defaults.
    WriteFile(OptionsPath(), "[General]\r\nOption 1=1\r\nMenu position=1\r\n"
                             "[Messages]\r\nStart color=255\r\n"
                             "[Window]\r\nMaximized=1\r\nColor=-16777201\r\n"
                             "[Language]\r\nFile=ENGLISH.LNG\r\n"
                             "[Internet]\r\nVersion file=http://127.0.0.1:8080/v.txt\r\n");
    ProgramOptions options = Load();
    EXPECT_EQ(options.VersionFile, "http://127.0.0.1:8080/v.txt");
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(options.General[ProgramOptions::DoNotShowExitDialog]);
    EXPECT_FALSE(options.General[ProgramOptions::AutobackupDatabase]);
    EXPECT_TRUE(options.MenuOnRight());
    EXPECT_EQ(dialogs.StartColor, 255);
    EXPECT_EQ(dialogs.EndColor, 16711935);
    EXPECT_TRUE(window.maximized);
    // With Maximized set and no stored Width, the test expects width 300, and the stored Color
    // leaves the window at clBtnFace.
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.color, clBtnFace);
    // ENGLISH.LNG matches the English.lng entry despite letter case, and the entry comes back
    // spelled as in the folder.
    EXPECT_EQ(options.SelectedLanguageEntry(), "English.lng");

    // A language without a script selects nothing, yet the translator still points at its path and
    // captions fall back to English.
    WriteFile(OptionsPath(), "[Language]\r\nFile=Klingon.lng\r\n");
    options = Load();
    EXPECT_EQ(options.VersionFile, "http://www.morbel.de/Freeware/Progs/Picturon/version.txt");
    EXPECT_EQ(options.SelectedLanguage, -1);
    EXPECT_EQ(translator.ActiveLanguageFile(), dir / "res/LScripts/Klingon.lng");
    EXPECT_EQ(dialogs.CaptionNo, "No");
}

TEST_F(ProgramOptionsTest, GarbageInTheFileReadsAsDefaultsAndSavingKeepsIt) {
    // The length 24 takes the two NULs, the section line, the option line and the literal's
    // closing NUL; the 100000 letters follow.
    const std::string garbage =
        std::string("\0\0[General]\r\nOption 1=1", 24) + std::string(100000, 'z');
    WriteFile(OptionsPath(), garbage);
    prompter.listAnswers = {"English"};
    const ProgramOptions options = Load();
    // The option after the NUL bytes is not read, so General[0] stays false.
    EXPECT_FALSE(options.General[0]);
    EXPECT_EQ(options.LanguageFile, "English.lng");
    // What follows a NUL byte is the user's too.
    file.Save(options, window);
    // rfind at position 0 tests for a prefix: the saved file must start with every original byte
    // followed by CRLF.
    EXPECT_EQ(ReadFile(OptionsPath()).rfind(garbage + "\r\n", 0), 0u);
}

TEST_F(ProgramOptionsTest, SaveKeepsOtherKeysAndSurvivesARestart) {
    WriteFile(OptionsPath(), "[Language]\r\nFile=German.lng\r\n");
    ProgramOptions options = Load();
    options.General = {true, true};
    options.MenuPosition = 1;
    options.StartColor = 0x123456;
    options.LastPlace = {"45000.5", 3, Page::Options};
    window.left = 10;
    window.top = 20;
    window.width = 800;
    window.height = 600;
    file.Save(options, window);

    TMegaIni saved(OptionsPath());
    EXPECT_EQ(saved.ReadString("Language", "File", ""), "German.lng");
    EXPECT_EQ(saved.ReadString("General", "Option 2", ""), "1");
    // 0x123456 is written in decimal as 1193046.
    EXPECT_EQ(saved.ReadString("Messages", "Start color", ""), "1193046");
    EXPECT_EQ(saved.ReadString("Window", "Width", ""), "800");

    // A fresh window stands in for the restarted program, and Load must restore the geometry saved
    // from the old one.
    FakeWindow restarted;
    const ProgramOptions again = file.Load(restarted, prompter, translator, dialogs);
    EXPECT_EQ(again.General, options.General);
    EXPECT_EQ(again.MenuPosition, 1);
    EXPECT_EQ(dialogs.StartColor, 0x123456);
    EXPECT_EQ(again.LastPlace, options.LastPlace);
    EXPECT_EQ(std::tie(restarted.left, restarted.top, restarted.width, restarted.height),
              std::tie(window.left, window.top, window.width, window.height));
}

TEST_F(ProgramOptionsTest, TheLastPlaceIsReadWithinItsBounds) {
    const auto read = [this](const std::string& section) {
        WriteFile(OptionsPath(), "[Language]\r\nFile=English.lng\r\n[Last gallery]\r\n" + section);
        return Load().LastPlace;
    };
    EXPECT_EQ(read(""), OpenPlace{});
    // The expected values read an editor page of 9 as 6 and 0 as 1, and the page names editor and
    // Printer as MainGallery and Projects.
    EXPECT_EQ(read("Id=1.5\r\nEditor page=9\r\nPage=editor\r\n"),
              (OpenPlace{"1.5", 6, Page::MainGallery}));
    EXPECT_EQ(read("Id=1.5\r\nEditor page=0\r\nPage=Printer\r\n"),
              (OpenPlace{"1.5", 1, Page::Projects}));
}

TEST_F(ProgramOptionsTest, ALanguageGoesByTheNameItsScriptGivesIt) {
    WriteFile(OptionsPath(), "[Language]\r\nFile=English.lng\r\n");
    const ProgramOptions options = Load();
    // German.lng takes its name from its script's Language section; English.lng has none and is
    // named by its file stem, as is a missing script.
    ASSERT_EQ(options.LanguageNames.size(), options.LanguageEntries.size());
    for (std::size_t i = 0; i < options.LanguageEntries.size(); ++i)
        EXPECT_EQ(options.LanguageNames[i],
                  options.LanguageEntries[i] == "German.lng" ? "Deutsch" : "English");
    EXPECT_EQ(file.LanguageName("Missing.lng"), "Missing");
}

TEST_F(ProgramOptionsTest, ChoosingALanguageWritesOnlyThatKey) {
    WriteFile(OptionsPath(), "[General]\r\nOption 1=1\r\n[Language]\r\nFile=English.lng\r\n");
    // The rest of the file, its order and its CRLF endings must stay untouched, and the translator
    // switches at once.
    file.ChooseLanguage("German.lng", translator);
    EXPECT_EQ(ReadFile(OptionsPath()),
              "[General]\r\nOption 1=1\r\n[Language]\r\nFile=German.lng\r\n");
    EXPECT_EQ(translator.ActiveLanguageFile(), dir / "res/LScripts/German.lng");
    EXPECT_EQ(translator.LangText("Captions", "Yes"), "Ja");
}

TEST_F(ProgramOptionsTest, AnOptionsFileThatCannotBeWrittenRaises) {
    // The options file's folder does not exist, and Load raises EInOutError instead of going on
    // without a file.
    const ProgramOptionsFile nowhere(dir / "missing" / "Picturon.ini", dir / "res");
    EXPECT_THROW(nowhere.Load(window, prompter, translator, dialogs), EInOutError);
}

// Only empty captions are filled, so the preset Ja stays.
TEST(DialogOptionsTest, EmptyCaptionsGetTheirEnglishTexts) {
    OptionsType options;
    options.CaptionYes = "Ja";
    EnsureDialogCaptions(options);
    EXPECT_EQ(options.CaptionYes, "Ja");
    EXPECT_EQ(options.CaptionNo, "No");
    EXPECT_EQ(options.CaptionConfirmation, "Confirmation");
}
