/*
 * Replaces a damaged gallery database by its backup without deleting either. The backup is copied
 * beside the database and the copy is checked. The database and its SQLite companion files are
 * then moved to a kept-aside name, and the copy is renamed into place. Files and the folder are
 * synced before later steps depend on them, and a failed final rename moves the database back.
 */
#include "DatabaseRestore.h"

#include "DatabaseCheck.h"
#include "Errors.h"
#include "GalleryId.h"

#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace picturon {

namespace fs = std::filesystem;

namespace {

// The files SQLite keeps beside a database while writing it.
constexpr const char* CompanionSuffixes[] = {"-journal", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    return fs::path(file) += suffix;
}

// Forces the file (or folder) to the disk, so a rename after it cannot come first.
void SyncToDisk(const fs::path& path) {
    // fsync works on a file opened for reading; a path that cannot be opened is skipped, and the
    // caller goes on without the guarantee.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Moves the file and whichever companions it has; the file's own move decides.
std::error_code MoveWithCompanions(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error)
        return error;
    // Failures moving companions are ignored: once the database file itself has moved, the move
    // counts as done.
    for (const char* suffix : CompanionSuffixes)
        if (std::error_code ignored; fs::exists(WithSuffix(from, suffix), ignored))
            fs::rename(WithSuffix(from, suffix), WithSuffix(to, suffix), ignored);
    return {};
}

// Every restore failure starts with the same sentence naming the database, followed by the reason.
EInOutError RestoreError(const fs::path& database, const std::string& reason) {
    return EInOutError("The backup could not be put in the place of \"" + database.string() +
                       "\": " + reason);
}

} // namespace

BackupCondition InspectBackup(const fs::path& backup) {
    BackupCondition condition;
    std::error_code error;
    condition.Exists = fs::is_regular_file(backup, error);
    if (!condition.Exists)
        return condition;
    condition.Damage = FindDamage(backup);
    const auto written = fs::last_write_time(backup, error);
    if (!error)
        condition.Written = std::chrono::file_clock::to_sys(written);
    return condition;
}

fs::path KeptAsideName(const fs::path& database, std::string_view why,
                       std::chrono::system_clock::time_point now) {
    const LocalDateTime t = ToLocalDateTime(now);
    char when[40];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d-%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second);
    const std::string base = database.filename().string() + "." + std::string(why) + "-" + when;
    fs::path name = database.parent_path() / base;
    // While that name or its journal exists, "-2", "-3" and so on are appended to the base, so a
    // file kept aside earlier in the same second is never overwritten.
    for (int n = 2; fs::exists(name) || fs::exists(WithSuffix(name, "-journal")); ++n)
        name = database.parent_path() / (base + "-" + std::to_string(n));
    return name;
}

void PutDatabaseAside(const fs::path& database, const fs::path& keptAs) {
    if (const std::error_code error = MoveWithCompanions(database, keptAs))
        throw EInOutError("The gallery database \"" + database.string() +
                          "\" could not be put aside as \"" + keptAs.string() +
                          "\": " + error.message());
    SyncToDisk(database.parent_path());
}

void RestoreBackup(const fs::path& database, const fs::path& backup, const fs::path& keptAs) {
    const fs::path copy = WithSuffix(database, ".restoring");
    std::error_code error;
    fs::remove(copy, error);
    // The copy is checked, not only the backup: it is what takes the database's place.
    if (!fs::is_regular_file(backup, error))
        throw RestoreError(database, "there is no backup \"" + backup.string() + "\".");
    fs::copy_file(backup, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
        fs::remove(copy, error);
        throw RestoreError(database, "the backup \"" + backup.string() +
                                         "\" could not be copied: " + error.message());
    }
    // The copy is synced before the rename, so after a crash the database name cannot point at a
    // copy whose data never reached the disk.
    SyncToDisk(copy);
    if (const auto damage = FindDamage(copy)) {
        fs::remove(copy, error);
        throw RestoreError(database, "the backup \"" + backup.string() + "\" is damaged too (" +
                                         *damage + "). Both files were left as they are.");
    }
    // With no database there, nothing is put aside and the copy takes the free name.
    const bool hadDatabase = fs::exists(database, error);
    if (hadDatabase) {
        try {
            PutDatabaseAside(database, keptAs);
        } catch (...) {
            fs::remove(copy, error);
            throw;
        }
    }
    fs::rename(copy, database, error);
    if (error) {
        const std::string reason = error.message();
        // The kept-aside database and its companions go back under their own name and the copy is
        // removed, so a failed rename leaves the files as they were.
        if (hadDatabase)
            MoveWithCompanions(keptAs, database);
        fs::remove(copy, error);
        throw RestoreError(database, reason);
    }
    // Syncing the folder makes the renames themselves durable.
    SyncToDisk(database.parent_path());
}

} // namespace picturon
