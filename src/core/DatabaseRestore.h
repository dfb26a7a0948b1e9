#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace picturon {

// What the backup beside a damaged database offers.
struct BackupCondition {
    bool Exists = false;
    std::optional<std::string> Damage; // none when the backup is sound
    std::chrono::system_clock::time_point Written{};

    bool Good() const { return Exists && !Damage; }
};

BackupCondition InspectBackup(const std::filesystem::path& backup);

// A name beside the database that says why and when it was put aside
// ("Picturon.db.damaged-2025-12-16-091305"), never that of a file already there.
std::filesystem::path KeptAsideName(const std::filesystem::path& database, std::string_view why,
                                    std::chrono::system_clock::time_point now);

// Moves the database to keptAs, with the journal of an unfinished write it may have:
// that journal belongs to it and would spoil any other file of its name.
void PutDatabaseAside(const std::filesystem::path& database, const std::filesystem::path& keptAs);

// Puts a checked copy of the backup in the database's place, after putting the database
// there aside as keptAs. Neither file is ever deleted. A backup that is not sound is
// refused, naming it, and nothing changes.
void RestoreBackup(const std::filesystem::path& database, const std::filesystem::path& backup,
                   const std::filesystem::path& keptAs);

} // namespace picturon
