#pragma once

#include "SQLiteDatabase.h"

#include <filesystem>
#include <optional>
#include <string>

namespace picturon {

// The first problem the engine's quick check finds in the open database; none when it
// is sound. Reads the whole file: 0.12 to 0.4 s for 250 MB in memory, up to 0.8 s from
// the disk.
std::optional<std::string> FindDamage(TSQLiteDatabase& db);
// The same for a file that is not open (a backup), opened for reading only. A file that
// cannot be opened as a database is damaged too.
std::optional<std::string> FindDamage(const std::filesystem::path& file);

// Which database files need the whole check. Picturon stamps a file it closes after a
// sound session (an extended attribute holding its size and time of change): a file the
// stamp still fits was changed by nobody since, and needs no check. Any other writer,
// a crash or a copy takes the stamp's fit away. Where the file system keeps no stamps,
// every opening checks.
bool FitsSoundStamp(const std::filesystem::path& database);
void StampSound(const std::filesystem::path& database);
void RemoveSoundStamp(const std::filesystem::path& database);

} // namespace picturon
