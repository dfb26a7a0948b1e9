#pragma once

#include "FtpClient.h"
#include "TranslationScript.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// What an upload sends: the files the last create run wrote into folder, as its manifest
// lists them, with "/" between names, each folder ("page1/") coming before the first file
// in it. None when the folder holds no manifest, so no gallery Picturon wrote: whatever
// else a folder holds (a database, its backup, the user's files) never leaves it.
std::optional<std::vector<std::string>> UploadEntries(const std::filesystem::path& folder);

// The absolute folder the remote directory names: an absolute one as it is, an empty or
// relative one inside the login folder; never ending with "/" (except the root).
std::string RemoteFolder(const std::string& loginFolder, const std::string& remoteDirectory);
// folder and the relative entry with one "/" between them; the entry alone when folder
// is empty.
std::string JoinRemotePath(const std::string& folder, const std::string& entry);

struct UploadHooks {
    std::function<void(int percent)> Progress;
    // True once the user asked to cancel; also asked while a file is under way.
    std::function<bool()> CancelRequested;
};

// How an upload went: its log and how many of its files arrived.
struct UploadReport {
    std::vector<std::string> Log;
    int Files = 0;
    int Sent = 0;
    bool ConnectionLost = false;
    bool Cancelled = false;
    // "12 of 229 files sent; connection lost" when files were left out, else empty.
    std::string Summary;
};

// Sends the entries of the local gallery folder to the connected server: every folder is
// created and every file sent (".html" anywhere in the lower-cased path: as text), each
// into the remote directory resolved against the login folder. A folder or file that
// fails is one error line and the upload goes on; a lost connection or Cancel ends it with
// a summary line.
UploadReport UploadGallery(FtpClient& client, const std::filesystem::path& localFolder,
                           const std::vector<std::string>& entries,
                           const std::string& remoteDirectory, const Translator& texts,
                           const UploadHooks& hooks);

// Writes the log, one line each ending with CR LF, replacing an older one.
void SaveTransferLog(const std::vector<std::string>& log, const std::filesystem::path& file);

} // namespace picturon
