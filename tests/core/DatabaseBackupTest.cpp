/*
 * Tests BackupDatabase, which copies an open TSQLiteDatabase to the backup path by way of a ".tmp"
 * file. It does so only when the existing backup is at least a day old by the injected Clock, and
 * reports progress and busy state to a RecordingUi. Each test starts from a database holding one
 * 12345-byte blob, a frozen clock, and AgeBackup to set the backup's modification time against
 * that clock. The checks cover the return value, the UI events, the backup's contents and that no
 * temporary file remains.
 */
#include "DatabaseBackup.h"

#include "Errors.h"
#include "FileDamage.h"
#include "GalleryDatabase.h"
#include "RecordingUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

struct FixedClock : Clock {
    // Set once at construction, so AgeBackup and BackupDatabase see the same instant and the
    // one-day limit can be hit exactly.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    std::chrono::system_clock::time_point Now() const override { return now; }
};

class DatabaseBackupTest : public testing::Test {
protected:
    DatabaseBackupTest() {
        db.Execute("CREATE TABLE T(a BLOB)");
        db.StoreBlob("INSERT INTO T VALUES(?)", std::string(12345, 'p')); // not a page multiple
    }

    static bool HoldsTheDatabase(const fs::path& file) {
        // Opening the copy as a database fails if the file is not a usable database, so the check
        // also proves the copy is complete.
        TSQLiteDatabase copy(file);
        auto table = copy.Query("SELECT a FROM T");
        return table.RowCount() == 1 && *table.AsBlob("a") == std::string(12345, 'p');
    }

    void AgeBackup(std::chrono::system_clock::duration age) {
        // Converts the frozen system time into the file clock that last_write_time expects.
        fs::last_write_time(backup, std::chrono::file_clock::from_sys(clock.now - age));
    }

    TempDir dir;
    // Built after dir because of declaration order.
    TSQLiteDatabase db{dir / "Picturon.db"};
    fs::path backup = dir / "Picturon.db.bak";
    FixedClock clock;
    RecordingUi ui;
};

} // namespace

TEST_F(DatabaseBackupTest, MakesACompleteCopyWhenThereIsNoBackup) {
    EXPECT_TRUE(BackupDatabase(db, backup, clock, ui));
    // The exact order matters: busy comes after the first progress report, and normal is set last.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"30", "busy", "65", "100", "normal"}));
    EXPECT_TRUE(HoldsTheDatabase(backup));
    EXPECT_FALSE(fs::exists(dir / "Picturon.db.bak.tmp"));
}

TEST_F(DatabaseBackupTest, ABackupYoungerThanADayIsKept) {
    WriteFile(backup, "yesterday's backup");
    // One second under a day: the backup is kept, false is returned and the UI is never touched.
    AgeBackup(std::chrono::hours(24) - std::chrono::seconds(1));
    EXPECT_FALSE(BackupDatabase(db, backup, clock, ui));
    EXPECT_TRUE(ui.events.empty());
    EXPECT_EQ(ReadFile(backup), "yesterday's backup");
}

TEST_F(DatabaseBackupTest, ABackupOneDayOldIsReplaced) {
    WriteFile(backup, "old backup");
    // Exactly one day counts as old, so the limit is inclusive.
    AgeBackup(std::chrono::hours(24));
    EXPECT_TRUE(BackupDatabase(db, backup, clock, ui));
    EXPECT_TRUE(HoldsTheDatabase(backup));
}

TEST_F(DatabaseBackupTest, AFailedBackupReportsAndKeepsTheEarlierOne) {
    WriteFile(backup, "old backup");
    AgeBackup(std::chrono::hours(48));
    // A non-empty folder at the temporary path makes writing the copy fail.
    fs::create_directories(dir / "Picturon.db.bak.tmp" / "in the way");
    try {
        BackupDatabase(db, backup, clock, ui);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Picturon.db.bak.tmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadFile(backup), "old backup");
    // Busy state must be cleared even when the backup fails.
    EXPECT_EQ(ui.events.back(), "normal");
}

TEST_F(DatabaseBackupTest, ABackupPathThatIsAFolderIsReportedAndKept) {
    // The backup path is a folder with content, which must survive and must not leave a temporary
    // file.
    fs::create_directories(backup / "content");
    AgeBackup(std::chrono::hours(48));
    EXPECT_THROW(BackupDatabase(db, backup, clock, ui), EInOutError);
    EXPECT_TRUE(fs::exists(backup / "content"));
    EXPECT_FALSE(fs::exists(dir / "Picturon.db.bak.tmp"));
}

TEST_F(DatabaseBackupTest, ADamagedDatabaseIsReportedAndTheGoodBackupKept) {
    const fs::path photos = dir / "Photos.db";
    MakeGalleryDatabase(photos, {"Lake", "Harbour"});
    // Opened while still sound, so the open succeeds and the damage is only found during the copy.
    TSQLiteDatabase damaged(photos); // opened while sound, damaged while open
    DamageMiddle(photos);
    WriteFile(backup, "the last good backup");
    AgeBackup(std::chrono::hours(72));
    try {
        BackupDatabase(damaged, backup, clock, ui);
        FAIL() << "backed up";
    } catch (const EDatabaseDamaged& e) {
        // The message must name the damaged file and the backup that was kept, each in quotes.
        const std::string message = e.what();
        EXPECT_NE(message.find("\"" + photos.string() + "\" is damaged"), std::string::npos)
            << message;
        EXPECT_NE(message.find("\"" + backup.string() + "\" was kept"), std::string::npos)
            << message;
    }
    EXPECT_EQ(ReadFile(backup), "the last good backup");
    EXPECT_FALSE(fs::exists(dir / "Picturon.db.bak.tmp"));
    // The database records that it has seen damage.
    EXPECT_TRUE(damaged.DamageSeen());
    EXPECT_EQ(ui.events.back(), "normal");
}
