/*
 * Tests ShippedLanguages, which scans a folder for language scripts and reads, for each one, a
 * display name, a flag number and three words for the gallery page. It also tests
 * ShippedLanguageNamed, which maps a gallery's language name to an index in that list. Scripts
 * that leave parts out still appear in the list, with defaults filled in.
 */
#include "ShippedLanguages.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(ShippedLanguagesTest, EachShippedScriptGivesItsNameFlagAndPageWords) {
    const auto languages = ShippedLanguages(PICTURON_SOURCE_DIR "/resources/LScripts");
    const std::vector<ShippedLanguage> expected = {
        {"English", 1, "Language", "Pages", "Close"},
        {"Deutsch", 3, "Sprache", "Seiten", "Schließen"},
    };
    // The comparison depends on order: English first, then Deutsch.
    EXPECT_EQ(languages, expected);
}

// Zulu has no [Language] section, so its name comes from the file name and its flag is 0.
// dansk.LNG shows that the extension is matched without regard to case; its "xx" flag gives 0 and
// its empty Close caption falls back to "Close". notes.txt and the "~" backup are skipped, and a
// missing folder gives an empty list.
TEST(ShippedLanguagesTest, AScriptThatLeavesSomethingOutGivesTheFileNameNoFlagAndEnglishWords) {
    TempDir folder;
    WriteFile(folder / "Zulu.lng", "[frmGallery]\nlblPageWord1.Caption=Amakhasi\n");
    WriteFile(folder / "dansk.LNG", "[Language]\nName=Dansk\nFlag=xx\n[frmGallery]\n"
                                    "lblLangWord1.Caption=Sprog\nlblCloseWord1.Caption=\n");
    WriteFile(folder / "notes.txt", "[Language]\nName=Notes\n");
    WriteFile(folder / "English.lng~", "[Language]\nName=Backup\n");
    const std::vector<ShippedLanguage> expected = {
        {"Dansk", 0, "Sprog", "Pages", "Close"},
        {"Zulu", 0, "Language", "Amakhasi", "Close"},
    };
    EXPECT_EQ(ShippedLanguages(folder.Path()), expected);
    EXPECT_TRUE(ShippedLanguages(folder / "missing").empty());
}

TEST(ShippedLanguagesTest, AGalleryLanguageNameFindsTheShippedLanguageItNames) {
    const std::vector<ShippedLanguage> languages = {{"English", 1, "", "", ""},
                                                    {"Français", 4, "", "", ""}};
    // Matching trims spaces, ignores case and folds accents, as "FRANCAIS" finding "Français"
    // shows. A prefix such as "Engl" does not match, and an empty name never does.
    const std::pair<std::string_view, std::optional<std::size_t>> names[] = {
        {"English", 0},         {" english ", 0},          {"FRANCAIS", 1},
        {"Engl", std::nullopt}, {"Deutsch", std::nullopt}, {"", std::nullopt}};
    for (const auto& [name, found] : names)
        EXPECT_EQ(ShippedLanguageNamed(languages, name), found) << name;
}
