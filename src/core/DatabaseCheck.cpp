#include "DatabaseCheck.h"

#include "Errors.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>

namespace picturon {

namespace {

constexpr const char* StampName = "user.picturon.sound";

// File systems may keep the time of a change to a clock tick (up to 10 ms): another
// change within the tick of the last one would leave the time, and the stamp, as it was.
constexpr auto TickMargin = std::chrono::milliseconds(20);

struct FileState {
    std::string Text; // size and time of the last change: what any write alters
    std::chrono::system_clock::time_point Changed;
};

std::optional<FileState> StateOf(const std::filesystem::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return std::nullopt;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    return FileState{std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) +
                         "." + std::to_string(status.st_mtim.tv_nsec),
                     changed};
}

} // namespace

std::optional<std::string> FindDamage(TSQLiteDatabase& db) {
    const auto problems = db.QuickCheck();
    if (problems.empty())
        return std::nullopt;
    return problems.front();
}

std::optional<std::string> FindDamage(const std::filesystem::path& file) {
    try {
        TSQLiteDatabase db(file, TSQLiteDatabase::BusyWaitMilliseconds, DatabaseAccess::ReadOnly);
        return FindDamage(db);
    } catch (const EDatabaseBusy&) {
        throw;
    } catch (const ESQLiteException& e) {
        return std::string(e.what());
    }
}

bool FitsSoundStamp(const std::filesystem::path& database) {
    const auto state = StateOf(database);
    if (!state)
        return false;
    char stamp[64];
    const ssize_t length = getxattr(database.c_str(), StampName, stamp, sizeof stamp);
    return length > 0 && std::string_view(stamp, static_cast<std::size_t>(length)) == state->Text;
}

void StampSound(const std::filesystem::path& database) {
    auto state = StateOf(database);
    if (!state)
        return;
    if (std::chrono::system_clock::now() - state->Changed < TickMargin) {
        // A file changed just now gets the present to the nanosecond as its time, which
        // no change within the tick can give it.
        struct timespec times[2] = {{0, UTIME_OMIT}, {}};
        clock_gettime(CLOCK_REALTIME, &times[1]);
        if (utimensat(AT_FDCWD, database.c_str(), times, 0) != 0 || !(state = StateOf(database)))
            return;
    }
    // A stamp that cannot be kept costs the next opening a check, nothing else.
    setxattr(database.c_str(), StampName, state->Text.data(), state->Text.size(), 0);
}

void RemoveSoundStamp(const std::filesystem::path& database) {
    removexattr(database.c_str(), StampName);
}

} // namespace picturon
