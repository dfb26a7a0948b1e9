/*
 * Tests gallery ids made from local times, and the rules that choose the data, documents and
 * resource folders. GalleryIdFromTime turns a LocalDateTime into a decimal day count, using the
 * separator character passed in. The folder functions read a DataFolderEnvironment of home,
 * config-home and data-home paths instead of the real user's, so each test points them into a
 * TempDir.
 */
#include "DataFolders.h"

#include "Errors.h"
#include "GalleryId.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

// Day zero gives "0", noon adds .5, and ',' replaces the point when it is passed. One millisecond
// is 1/86400000 of a day, about 1.157e-8, so it shows as 0.0000000116 once cut to fifteen
// significant digits.
TEST(GalleryIdTest, DayCountWithFifteenSignificantDigits) {
    EXPECT_EQ(GalleryIdFromTime({2007, 12, 17, 15, 46, 53, 0}, '.'), "39433.6575578704");
    EXPECT_EQ(GalleryIdFromTime({2024, 3, 1, 12, 0, 0, 0}, '.'), "45352.5");
    EXPECT_EQ(GalleryIdFromTime({2024, 3, 1, 12, 0, 0, 0}, ','), "45352,5");
    EXPECT_EQ(GalleryIdFromTime({1899, 12, 30, 0, 0, 0, 0}, '.'), "0");
    EXPECT_EQ(GalleryIdFromTime({2026, 12, 15, 0, 0, 0, 1}, '.'), "46371.0000000116");
    // The last millisecond of a day must fit 16 characters: five whole digits, the separator and
    // ten fraction digits.
    EXPECT_LE(GalleryIdFromTime({2026, 12, 15, 23, 59, 59, 999}, '.').size(), 16u);
}

TEST(GalleryIdTest, LocalTimeBreakdownKeepsMilliseconds) {
    const auto time =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1234567890123));
    // 1234567890123 ms since the epoch; the trailing 123 must survive the breakdown into local
    // fields.
    const LocalDateTime local = ToLocalDateTime(time);
    EXPECT_EQ(local.Millisecond, 123);
    EXPECT_EQ(local.Year, 2009);
}

class DataFolderRuleTest : public testing::Test {
protected:
    TempDir dir;
    // Fields in order: home, config home (empty here, so user-dirs is looked up under home) and
    // data home, which stands for the shared folder.
    DataFolderEnvironment env{(dir / "home").string(), "", (dir / "shared").string()};
};

// An existing Morbel/Picturon folder under Documents wins, and Choose must not create the shared
// folder.
TEST_F(DataFolderRuleTest, AnExistingFolderUnderDocumentsIsUsed) {
    fs::create_directories(dir / "home" / "Documents" / "Morbel" / "Picturon");
    const auto folders = DataFolders::Choose(env);
    EXPECT_EQ(folders.DataRoot(), dir / "home" / "Documents");
    EXPECT_EQ(folders.DatabasePath(), dir / "home/Documents/Morbel/Picturon/Picturon.db");
    EXPECT_FALSE(fs::exists(dir / "shared"));
}

// Documents exists but has no Morbel folder, so Choose must make the folder under shared instead
// and leave Documents alone.
TEST_F(DataFolderRuleTest, OtherwiseTheSharedFolderIsMadeAndUsed) {
    fs::create_directories(dir / "home" / "Documents");
    const auto folders = DataFolders::Choose(env);
    EXPECT_EQ(folders.DataFolder(), dir / "shared" / "Morbel" / "Picturon");
    EXPECT_TRUE(fs::is_directory(folders.DataFolder()));
    EXPECT_FALSE(fs::exists(dir / "home" / "Documents" / "Morbel"));
    EXPECT_EQ(folders.OptionsPath(), folders.DataFolder() / "Picturon.ini");
    EXPECT_EQ(folders.BackupPath(), folders.DataFolder() / "Picturon.db.bak");
}

TEST_F(DataFolderRuleTest, UserDirsAndDefaultsDecideTheFolders) {
    // With no user-dirs.dirs file, Documents under home is the default.
    EXPECT_EQ(UserDocumentsFolder(env), dir / "home" / "Documents");
    fs::create_directories(dir / "home" / ".config");
    WriteFile(
        dir / "home/.config/user-dirs.dirs",
        "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(UserDocumentsFolder(env), dir / "home" / "Dokumente");
    fs::create_directories(dir / "cfg");
    WriteFile(dir / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    // Once a config home is set, its user-dirs.dirs is read instead, and an absolute path is taken
    // as written.
    env.XdgConfigHome = (dir / "cfg").string();
    EXPECT_EQ(UserDocumentsFolder(env), fs::path("/srv/docs"));

    // The data home is used when set, then home/.local/share; with neither set, an Error is
    // thrown.
    EXPECT_EQ(CommonDocumentsFolder(env), dir / "shared");
    env.XdgDataHome.clear();
    EXPECT_EQ(CommonDocumentsFolder(env), dir / "home" / ".local" / "share");
    env.Home.clear();
    EXPECT_THROW(CommonDocumentsFolder(env), Error);
}

// Choose does not throw when a file blocks the shared folder; the folder is simply missing, for
// later code to handle.
TEST_F(DataFolderRuleTest, AFolderThatCannotBeMadeIsNotReportedHere) {
    WriteFile(dir / "shared", "a file where the folder should be");
    const auto folders = DataFolders::Choose(env);
    EXPECT_FALSE(fs::exists(folders.DataFolder()));
}

// A folder beside the program that holds LScripts wins; otherwise share/picturon next to the
// program's parent folder is used.
TEST(ResourceFolderTest, BesideTheProgramOrInstalledShare) {
    TempDir dir;
    fs::create_directories(dir / "bin");
    EXPECT_EQ(ResourceFolder(dir / "bin"), dir / "share" / "picturon");
    fs::create_directories(dir / "bin" / "LScripts");
    EXPECT_EQ(ResourceFolder(dir / "bin"), dir / "bin");
    // ProgramFolder must be the folder of the running test binary.
    EXPECT_TRUE(fs::exists(ProgramFolder() / "core_tests"));
}
