#pragma once

#include "Clock.h"
#include "ProgressAndCursor.h"
#include "SQLiteDatabase.h"

#include <filesystem>

namespace picturon {

// Copies the open database to backupPath unless a backup younger than one day is
// there. A damaged database is refused (EDatabaseDamaged). The copy is made into a
// temporary file that replaces the backup only when complete, so a failed backup leaves
// the earlier one in place. Returns whether a backup was written.
bool BackupDatabase(TSQLiteDatabase& db, const std::filesystem::path& backupPath,
                    const Clock& clock, ProgressAndCursor& ui);

// Removes what a backup interrupted by a crash left beside backupPath.
void RemoveBackupLeftovers(const std::filesystem::path& backupPath);

} // namespace picturon
