#pragma once

#include "TranslationScript.h"
#include "UploadClient.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// What an upload sends: the files the last create run wrote into folder, as its manifest
// lists them, with "/" between names, each folder ("page1/") coming before the first file
// in it, and the pages after every picture, so a page never shows a picture not there yet. None
// when the folder holds no manifest, so no gallery Picturon wrote: whatever else a folder holds (a
// database, its backup, the user's files) never leaves it.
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

struct UploadChoices {
    // The pauses before connecting again after the connection was lost, one per try;
    // without any a lost connection ends the upload.
    std::vector<std::chrono::milliseconds> RetryPauses;
    // Sends every file, also those the server holds already.
    bool SendEverything = false;
    // Only says what would be sent and removed: the server is read, never written.
    bool DryRun = false;
    // Names the server and account ("sftp://me@host"), so that the local record of an
    // upload is only used for the same remote folder.
    std::string Site;
};

// How an upload went: its log and how many of its files arrived.
struct UploadReport {
    std::vector<std::string> Log;
    int Files = 0; // those that needed sending
    int Sent = 0;
    int Unchanged = 0, Removed = 0;
    bool ConnectionLost = false;
    bool Cancelled = false;
    // "12 of 229 files sent; connection lost" when files were left out, else empty.
    std::string Summary;
    // "3 sent, 226 unchanged, 1 removed" when the upload reached its end.
    std::string Counts;
    // A dry run's answer: the files that would be sent and those that would be removed.
    std::vector<std::string> WouldSend, WouldRemove;
};

// Sends the entries of the local gallery folder to the connected server, into the remote
// directory resolved against the login folder: the files the server does not hold as they
// are (by the manifest it keeps, see UploadManifest.h), each under a temporary name that
// is renamed into place (".html" anywhere in the lower-cased path: as text), and the
// folders they need. Then the files an earlier upload put there that the gallery no
// longer has are removed, and the manifest is renewed. A folder or file that fails is one
// error line and the upload goes on; a lost connection is tried again after each of the
// retry pauses, and then, like Cancel, ends the upload with a summary line.
UploadReport UploadGallery(UploadClient& client, const std::filesystem::path& localFolder,
                           const std::vector<std::string>& entries,
                           const std::string& remoteDirectory, const Translator& texts,
                           const UploadHooks& hooks, const UploadChoices& choices = {});

// Writes the log, one line each ending with CR LF, replacing an older one.
void SaveTransferLog(const std::vector<std::string>& log, const std::filesystem::path& file);

} // namespace picturon
