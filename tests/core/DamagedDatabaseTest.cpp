/*
 * Tests what happens to a damaged gallery database. Opening it through AppState must throw
 * EDatabaseDamaged and leave the file's bytes unchanged. RestoreBackup must copy the backup into
 * place and keep the damaged file and its journal under the kept-aside name. A backup that is
 * damaged or missing must be refused with no file moved. KeptAsideName must never return a name
 * already in use. Each test gets its own TempDir, and every fixture path lives inside it, so
 * OtherFiles can list whatever the code under test left behind.
 */
#include "AppState.h"
#include "DatabaseRestore.h"
#include "Errors.h"
#include "FileDamage.h"
#include "GalleryDatabase.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Fixture shared by the damaged-database tests; a new TempDir is made for each test.
class DamagedDatabaseTest : public testing::Test {
protected:
    // The files of the data folder besides the database and its backup.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        // The comparison is by full path, so only the database and the backup are excluded;
        // journals and kept-aside files still appear in the list.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.path() != database && entry.path() != backup)
                names.push_back(entry.path().filename().string());
        // Sorted so that the comparison with an expected vector does not depend on the order in
        // which the directory is iterated.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first because members are initialised in declaration order, and the paths below are
    // built from it.
    TempDir dir;
    fs::path database = dir / "Picturon.db", backup = dir / "Picturon.db.bak";
    // A fixed name is passed to RestoreBackup so the test knows where the damaged file should end
    // up.
    fs::path keptAs = dir / "Picturon.db.damaged-2026-01-02-030405";
};

} // namespace

// A normal session first opens and reads the intact file. Only after that session has closed is
// the file damaged, so the second opening is the one that must detect it.
TEST_F(DamagedDatabaseTest, OpeningFindsDamageAfterASoundSessionAndWritesNothing) {
    MakeGalleryDatabase(database, {"Lake", "Harbour"});
    {
        AppState state;
        state.OpenDatabase(database);
        EXPECT_EQ(state.Store().SelectGalleries().size(), 2u);
    } // left as it was found: the next opening may trust it
    DamageMiddle(database);
    // A byte snapshot, so the final check can prove that the failed opening wrote nothing.
    const std::string damaged = ReadFile(database);
    AppState state;
    try {
        state.OpenDatabase(database);
        // Reaching this line means the damaged file opened without an error.
        FAIL() << "opened";
    } catch (const EDatabaseDamaged& e) {
        EXPECT_EQ(e.Path, database.string());
        EXPECT_FALSE(e.Problem.empty());
        // Problem must fit on one line.
        EXPECT_EQ(e.Problem.find('\n'), std::string::npos) << e.Problem;
        // what() must name the file, so the message is meaningful without the Path field.
        EXPECT_NE(std::string(e.what()).find(database.string()), std::string::npos) << e.what();
    }
    // After a failed opening the state must not report an open database.
    EXPECT_FALSE(state.DatabaseOpen());
    EXPECT_EQ(ReadFile(database), damaged);
}

TEST_F(DamagedDatabaseTest, RestoringPutsACheckedCopyOfTheBackupInPlaceAndKeepsBoth) {
    // The backup holds only "Lake", so the restored file can be told apart from the damaged one
    // with two galleries.
    MakeGalleryDatabase(backup, {"Lake"});
    MakeGalleryDatabase(database, {"Lake", "Harbour"});
    DamageMiddle(database);
    WriteFile(dir / "Picturon.db-journal", "the damaged file's unfinished write");
    const std::string damaged = ReadFile(database), good = ReadFile(backup);

    // Arguments are the damaged file, the backup to restore from, and the name to keep the damaged
    // file under.
    RestoreBackup(database, backup, keptAs);
    EXPECT_EQ(GalleryNames(database), std::vector<std::string>{"Lake"});
    // The backup is left byte-identical, so it is still there if the restored copy is lost.
    EXPECT_EQ(ReadFile(backup), good);
    EXPECT_EQ(ReadFile(keptAs), damaged);
    // A journal left beside the restored file would be played into it.
    EXPECT_EQ(ReadFile(fs::path(keptAs) += "-journal"), "the damaged file's unfinished write");
    // Only the kept file and its journal may remain beside the database and backup; a leftover
    // temporary or copy file would show up here.
    EXPECT_EQ(OtherFiles(), (std::vector<std::string>{keptAs.filename().string(),
                                                      keptAs.filename().string() + "-journal"}));
    AppState state;
    // Has no EXPECT, so any exception thrown while opening the restored file fails the test.
    state.OpenDatabase(database);
}

TEST_F(DamagedDatabaseTest, ABackupThatIsDamagedOrMissingIsRefusedAndNothingMoves) {
    MakeGalleryDatabase(database, {"Lake"});
    DamageMiddle(database);
    const std::string damaged = ReadFile(database);
    // The missing-backup case runs first, while no backup exists yet. The damaged one is created
    // only on the second pass.
    for (const bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "damaged backup" : "no backup");
        if (exists) {
            MakeGalleryDatabase(backup, {"Lake"});
            DamageMiddle(backup);
        }
        // When there is no backup, "before" is the empty string, matching the check further down
        // that reads "" for an absent file.
        const std::string before = exists ? ReadFile(backup) : "";
        try {
            RestoreBackup(database, backup, keptAs);
            FAIL() << "restored";
        } catch (const EInOutError& e) {
            // The message must quote the backup path in double quotes.
            EXPECT_NE(
                std::string(e.what()).find(std::string("\"").append(backup.string()).append("\"")),
                std::string::npos)
                << e.what();
        }
        EXPECT_EQ(ReadFile(database), damaged);
        EXPECT_EQ(fs::exists(backup) ? ReadFile(backup) : "", before);
        // Refusal must leave nothing behind: no kept file and no partial copy.
        EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
        // InspectBackup must judge both cases as not good.
        EXPECT_EQ(InspectBackup(backup).Good(), false);
    }
}

// Both calls use the same time point. Once the first name is taken, the second name gets "-2"
// appended.
TEST_F(DamagedDatabaseTest, AKeptFileIsNamedByWhyAndWhenAndNeverReplacesAnother) {
    const auto now = std::chrono::system_clock::now();
    const fs::path first = KeptAsideName(database, "damaged", now);
    EXPECT_EQ(first.parent_path(), dir.Path());
    // rfind with a start position of 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(first.filename().string().rfind("Picturon.db.damaged-", 0), 0u) << first;
    WriteFile(first, "kept before");
    const fs::path second = KeptAsideName(database, "damaged", now);
    EXPECT_EQ(second, fs::path(first) += "-2");
}
