/*
 * Keeps at most one backup of the gallery database a day. A recent backup is left alone, and a
 * damaged database is refused before anything is copied. The copy is written to a ".tmp" file that
 * is renamed over the backup only once it is complete.
 */
#include "DatabaseBackup.h"

#include "DatabaseCheck.h"
#include "Errors.h"

#include <system_error>

namespace picturon {

namespace fs = std::filesystem;

namespace {

bool IsYoungerThanOneDay(const fs::path& file, const Clock& clock) {
    std::error_code error;
    const auto written = fs::last_write_time(file, error);
    if (error)
        return false;
    // The file time is converted to system time for comparison with the clock; a backup whose
    // write time lies in the future also counts as young.
    return clock.Now() - std::chrono::file_clock::to_sys(written) < std::chrono::hours(24);
}

fs::path TemporaryBackup(const fs::path& backupPath) {
    fs::path temporary = backupPath;
    temporary += ".tmp";
    return temporary;
}

} // namespace

void RemoveBackupLeftovers(const fs::path& backupPath) {
    const fs::path temporary = TemporaryBackup(backupPath);
    std::error_code error;
    fs::remove(temporary, error);
    fs::remove(fs::path(temporary) += "-journal", error);
}

bool BackupDatabase(TSQLiteDatabase& db, const fs::path& backupPath, const Clock& clock,
                    ProgressAndCursor& ui) {
    std::error_code error;
    if (fs::exists(backupPath, error) && IsYoungerThanOneDay(backupPath, clock))
        return false;
    ui.SetProgress(30);
    BusyCursor busy(ui);
    const fs::path temporary = TemporaryBackup(backupPath);
    // Clears a temporary file and its journal that an earlier interrupted backup may have left.
    RemoveBackupLeftovers(backupPath);
    // A damaged database must not take the place of the last good copy. The file is read
    // as it is on the disk: this connection may hold sound pages of it in memory.
    if (const auto damage = FindDamage(db.Path())) {
        db.NoteDamage();
        throw EDatabaseDamaged(db.Path().string(), *damage,
                               "The gallery database \"" + db.Path().string() + "\" is damaged (" +
                                   *damage + "): the backup \"" + backupPath.string() +
                                   "\" was kept as it is. Picturon offers to restore it at the "
                                   "next start.");
    }
    ui.SetProgress(65);
    try {
        db.BackupTo(temporary);
        fs::rename(temporary, backupPath);
    } catch (const fs::filesystem_error& e) {
        // The partial copy is removed, so only the earlier backup remains. A file system failure
        // is reported as an input/output error naming the backup; any other failure passes on
        // unchanged.
        fs::remove(temporary, error);
        throw EInOutError("Cannot replace the backup \"" + backupPath.string() +
                          "\": " + e.code().message());
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
    ui.SetProgress(100);
    return true;
}

} // namespace picturon
