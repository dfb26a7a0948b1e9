/*
 * Checks the settings a new gallery starts with. NewGallerySettings picks both page languages,
 * with their words and flags, from the program's language script. WriteNewGallerySettings stores
 * the defaults in an ini that passes SettingProblems and that ReadGallerySettings reads back.
 * SafeFolderName turns the gallery name into the folder under the home's Websites folder:
 * "Lake/trip" becomes "/home/ann/Websites/Lake-trip".
 */
#include "NewGalleryDefaults.h"

#include "GallerySettingKeys.h"
#include "PageStyles.h"
#include "TempDir.h"
#include "UploadProtocols.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// The shipped resources from the source tree; the language scripts are read from its LScripts
// folder.
const fs::path Resources = fs::path(PICTURON_SOURCE_DIR) / "resources";

// One row per script: the first language is the program's own when its script is shipped, English
// otherwise, and the second is the other shipped language.
struct Expected {
    const char* Script; // the program's language
    const char *Name1, *Words1, *Name2, *Words2;
    int Flag1, Flag2;
};

// Joins the three words with "|" so that one comparison checks all three and a failure shows all
// of them.
std::string Words(const std::string& language, const std::string& pages, const std::string& close) {
    return language + "|" + pages + "|" + close;
}

} // namespace

TEST(NewGalleryDefaults, BothShippedLanguagesNamedInTheirOwnWordsTheProgramsFirst) {
    // Flags by their position in Data/flags.txt: 1 gb, 3 de.
    const Expected cases[] = {
        {"English.lng", "English", "Language|Pages|Close", "Deutsch", "Sprache|Seiten|Schließen", 1,
         3},
        {"German.lng", "Deutsch", "Sprache|Seiten|Schließen", "English", "Language|Pages|Close", 3,
         1},
        // A script that is not shipped (or none chosen yet) speaks English.
        {"", "English", "Language|Pages|Close", "Deutsch", "Sprache|Seiten|Schließen", 1, 3},
        {"Klingon.lng", "English", "Language|Pages|Close", "Deutsch", "Sprache|Seiten|Schließen", 1,
         3},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.Script);
        // An empty Script stands for no script chosen and is passed as an empty path, not as the
        // LScripts folder itself.
        const fs::path script = *c.Script ? Resources / "LScripts" / c.Script : fs::path();
        const GallerySettings s = NewGallerySettings("Lake trip", script, {Resources, "/home/ann"});
        EXPECT_EQ(s.Language1, c.Name1);
        EXPECT_EQ(s.Language2, c.Name2);
        EXPECT_EQ(Words(s.LanguageWord1, s.PageWord1, s.CloseWord1), c.Words1);
        EXPECT_EQ(Words(s.LanguageWord2, s.PageWord2, s.CloseWord2), c.Words2);
        EXPECT_EQ(s.LanguageIcon1, c.Flag1);
        EXPECT_EQ(s.LanguageIcon2, c.Flag2);
        // These hold whatever the script: UseLanguage 0, and the gallery name as the title in both
        // languages.
        EXPECT_EQ(s.UseLanguage, 0);
        EXPECT_EQ(s.Title1, "Lake trip");
        EXPECT_EQ(s.Title2, "Lake trip");
    }
}

TEST(NewGalleryDefaults, WrittenReadyToPublishAndReadBackAsWritten) {
    TMegaIni ini;
    WriteNewGallerySettings(ini, "Lake/trip", Resources / "LScripts" / "English.lng",
                            {Resources, "/home/ann"});
    // No problems listed means the ini as written is ready to publish without further editing.
    EXPECT_EQ(SettingProblems(ini), std::vector<std::string>{});
    EXPECT_EQ(ini.ReadString("Gallery", "Page style", ""), "Modern");
    EXPECT_EQ(ini.ReadString("FTP", "Protocol", ""), "FTPS");
    EXPECT_EQ(ini.ReadString("FTP", "Password", "none"), "none"); // written empty

    SessionPasswordStore passwords;
    // Read back with an empty password store under the key "1"; the last check shows that reading
    // stored no password.
    const GallerySettings s = ReadGallerySettings(ini, passwords, "1");
    EXPECT_EQ(s.PageStyle, PageStyleIndex("Modern"));
    EXPECT_EQ(s.Protocol, UploadProtocolIndex("FTPS"));
    // The sizes are strings, so + joins them: "1600" + "x" + "1200".
    EXPECT_EQ(s.MaxBigWidth + "x" + s.MaxBigHeight, "1600x1200");
    EXPECT_EQ(s.MaxSmallWidth + "x" + s.MaxSmallHeight, "400x300");
    EXPECT_EQ(s.TargetDirectory, "/home/ann/Websites/Lake-trip");
    EXPECT_EQ(s.Language2, "Deutsch");
    EXPECT_EQ(s.CloseWord2, "Schließen");
    EXPECT_FALSE(passwords.Read("1"));
}

TEST(NewGalleryDefaults, AGalleryNameBecomesAFolderNameOfItsOwn) {
    const struct {
        const char* Name;
        std::string Folder;
    } cases[] = {
        {"Lake trip", "Lake trip"},
        {"Sommer in Köln", "Sommer in Köln"},
        {"2024/06 Rome\\Day 1", "2024-06 Rome-Day 1"},
        {"..", "Gallery"},
        {".hidden", "hidden"},
        {" . name. ", "name"},
        {"tab\there\nand line", "tab-here-and line"},
        {"/", "-"},
        {"", "Gallery"},
        {"con", "con_"},
        {"NUL.txt", "NUL.txt_"},
        {"Com7", "Com7_"},
        {"Console", "Console"},
        {"lpt", "lpt"},
    };
    // Separators, tabs and line breaks become "-"; leading and trailing dots and spaces go; a name
    // left empty, or "..", becomes "Gallery"; "con", "NUL.txt" and "Com7" get "_", while the
    // longer "Console" and the plain "lpt" stay as they are.
    for (const auto& c : cases)
        EXPECT_EQ(SafeFolderName(c.Name), c.Folder) << c.Name;

    // Cut to a length every file system takes, never inside a character.
    std::string longName;
    // Each "ä" is two bytes in UTF-8, so the name is 400 bytes; 254 bytes are 127 whole
    // characters, so the cut falls between two of them.
    for (int i = 0; i < 200; ++i)
        longName += "ä";
    const std::string cut = SafeFolderName(longName);
    EXPECT_EQ(cut.size(), 254u);
    EXPECT_EQ(cut, longName.substr(0, 254));
}
