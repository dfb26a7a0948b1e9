/*
 * Plans and carries out a gallery upload. UploadEntries orders what the last create run listed.
 * UploadGallery resolves the remote folder, reads the server's manifest (or a matching local
 * record of a cut-off upload), and hashes each local file to see what is unchanged. It then sends
 * files under temporary names and renames them, removes files an earlier upload put there, and
 * writes the manifest back. The held map is the running state: it starts as what the server is
 * known to hold and follows each send and removal, so the manifest and the local record describe
 * what actually arrived.
 */
#include "GalleryUpload.h"

#include "AsciiText.h"
#include "FileIO.h"
#include "Fingerprint.h"
#include "OutputManifest.h"
#include "UploadManifest.h"

#include <algorithm>
#include <map>
#include <set>
#include <thread>

namespace picturon {

namespace fs = std::filesystem;

namespace {

bool IsPage(const std::string& entry) {
    // ".html" anywhere in the lower-cased path counts, so "a.HTML" and "x.html.bak" are both
    // pages.
    return ToLowerAscii(entry).find(".html") != std::string::npos;
}

} // namespace

std::optional<std::vector<std::string>> UploadEntries(const fs::path& folder) {
    auto files = ReadOutputManifest(folder);
    if (!files)
        return std::nullopt;
    // The partition is stable, so pictures and pages each keep the manifest's order, with every
    // page after every picture.
    std::stable_partition(files->begin(), files->end(),
                          [](const std::string& file) { return !IsPage(file); });
    std::vector<std::string> entries;
    std::set<std::string, std::less<>> folders;
    for (const auto& file : *files) {
        const auto slash = file.rfind('/');
        // Only the last slash counts, and each folder is pushed the first time it is seen:
        // "a/b/c.jpg" yields "a/b/" but no separate "a/".
        if (slash != std::string::npos && folders.insert(file.substr(0, slash + 1)).second)
            entries.push_back(file.substr(0, slash + 1));
        entries.push_back(file);
    }
    return entries;
}

std::string RemoteFolder(const std::string& loginFolder, const std::string& remoteDirectory) {
    // Runs of slashes collapse and a trailing one goes: login "/home/u/" with "www//pics/" joins
    // to "/home/u//www//pics/" and ends as "/home/u/www/pics". An empty directory gives "/home/u".
    const bool absolute = !remoteDirectory.empty() && remoteDirectory.front() == '/';
    const std::string joined = absolute ? remoteDirectory : loginFolder + "/" + remoteDirectory;
    std::string folder;
    for (const char c : joined)
        if (c != '/' || folder.empty() || folder.back() != '/')
            folder += c;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? "/" : folder;
}

std::string JoinRemotePath(const std::string& folder, const std::string& entry) {
    if (folder.empty())
        return entry;
    return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

namespace {

// The folders above and including folder, from the top, each absolute.
std::vector<std::string> FolderChain(const std::string& folder) {
    // "/a/b/c" gives "/a", "/a/b", "/a/b/c"; "/" gives nothing, since the root is not made.
    std::vector<std::string> chain;
    for (auto slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        chain.push_back(folder.substr(0, slash));
    if (folder != "/")
        chain.push_back(folder);
    return chain;
}

} // namespace

namespace {

// 1 MiB, passed as ReadFile's maxBytes for the server's manifest.
constexpr std::size_t LargestManifest = 1 << 20;

// The name a file is sent under before it is renamed into place: hidden beside it.
std::string TemporaryName(const std::string& entry) {
    const auto slash = entry.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    // "page1/a.jpg" becomes "page1/.a.jpg.picturon-part".
    return entry.substr(0, name) + "." + entry.substr(name) + ".picturon-part";
}

// Waits for pause, looking at Cancel every tenth of a second; false when cancelled.
bool Pause(std::chrono::milliseconds pause, const std::function<bool()>& cancelled) {
    // Sleeps in slices of at most 100 ms and checks once more after the wait, so a cancel during
    // the last slice is not missed.
    const auto until = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < until) {
        if (cancelled())
            return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(100), until - std::chrono::steady_clock::now()));
    }
    return !cancelled();
}

// A log line of a failure with its reason: the server's or the connection's, without the
// temporary name the request was made under.
std::string WithReason(std::string line, const std::exception& e, const Translator& texts) {
    // A trailing period is dropped so that ": reason" reads on from the line.
    if (!line.empty() && line.back() == '.')
        line.pop_back();
    return line + ": " + texts.TranslateMessage(ReasonOf(e));
}

std::string FilledIn(std::string text, std::initializer_list<int> values) {
    // Each value fills the next "%d" in turn; values left over with no "%d" remaining are dropped.
    // For example, "%d of %d" with {3, 9} gives "3 of 9".
    for (const int value : values)
        if (const auto at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    return text;
}

// What the server holds: its manifest, or the local record of an upload that went on
// after the server's manifest was written by this computer and was cut off.
UploadManifest KnownFiles(const std::optional<std::string>& remote, const std::string& base,
                          const fs::path& localFolder, const std::string& site) {
    // The local record replaces the server's manifest only when its site and base both match. Base
    // is the hex SHA-256 of the manifest just read, so the record counts only while the server's
    // manifest is still the one it was made against. An unreadable local file leaves the server's
    // manifest.
    UploadManifest known = remote ? ParseUploadManifest(*remote) : UploadManifest{};
    std::string text;
    try {
        text = ReadWholeFile(localFolder / UploadManifestName);
    } catch (const Error&) {
        return known;
    }
    if (const auto record = ParseLocalUploadRecord(text);
        record && record->Site == site && record->Base == base)
        return record->Files;
    return known;
}

} // namespace

UploadReport UploadGallery(UploadClient& client, const fs::path& localFolder,
                           const std::vector<std::string>& entries,
                           const std::string& remoteDirectory, const Translator& texts,
                           const UploadHooks& hooks, const UploadChoices& choices) {
    UploadReport report;
    report.Log.push_back(texts.LangText("Messages", "*** Starting FTP transfer ***"));
    if (hooks.Progress)
        hooks.Progress(0);
    // Latches: once CancelRequested answers yes it is not asked again. The client gets the same
    // lambda, so a transfer under way can stop.
    const auto cancelled = [&] {
        if (!report.Cancelled && hooks.CancelRequested)
            report.Cancelled = hooks.CancelRequested();
        return report.Cancelled;
    };
    client.WatchCancel(cancelled);
    // Clears the client's hook on every way out, since the lambda refers to this call's report.
    const struct StopWatching {
        UploadClient& Client;
        ~StopWatching() { Client.WatchCancel({}); }
    } stopWatching{client};
    const std::string target = RemoteFolder(client.LoginFolder(), remoteDirectory);
    // The target folder is part of the site, so a record made for another folder on the same
    // server is not used.
    const std::string site = choices.Site + target;
    const std::string manifestPath = JoinRemotePath(target, UploadManifestName);
    // Skipped when nothing is to be sent, when the target is the login folder, or on a dry run,
    // which must not write.
    if (!entries.empty() && target != client.LoginFolder() && !choices.DryRun) {
        // A remote directory that does not exist yet is made; those that do refuse quietly.
        for (const auto& folder : FolderChain(target)) {
            try {
                client.MakeDirectory(folder);
            } catch (const Error&) {
            }
        }
    }
    std::optional<std::string> remoteManifest;
    UploadManifest held;
    std::string base;
    std::set<std::string, std::less<>> wanted;
    std::map<std::string, UploadedFile, std::less<>> local;
    try {
        if (!entries.empty() && !cancelled())
            remoteManifest = client.ReadFile(manifestPath, LargestManifest);
    } catch (const ETransferCancelled&) {
        report.Cancelled = true;
    } catch (const Error&) {
        report.ConnectionLost = true; // a folder that cannot be read: nothing can be sent
    }
    // Base stays empty when the server holds no manifest or it could not be read.
    if (remoteManifest)
        base = HexOf(Sha256(*remoteManifest));
    held = KnownFiles(remoteManifest, base, localFolder, site);
    for (const auto& entry : entries) {
        // Folder entries end in "/" and are neither hashed nor counted.
        if (entry.back() == '/')
            continue;
        wanted.insert(entry);
        UploadedFile file;
        std::error_code error;
        // An empty Hash, left when the file cannot be read, always makes the file needed, so the
        // send itself reports the problem.
        file.Size = fs::file_size(localFolder / entry, error);
        try {
            file.Hash = Sha256OfFileHex(localFolder / entry);
        } catch (const Error&) {
            file.Size = 0; // sent, and the send names the problem
        }
        local[entry] = file;
        const auto there = held.find(entry);
        if (!choices.SendEverything && !file.Hash.empty() && there != held.end() &&
            there->second == file)
            ++report.Unchanged;
        else
            ++report.Files;
    }
    const auto needed = [&](const std::string& entry) {
        const auto there = held.find(entry);
        const UploadedFile& file = local[entry];
        return choices.SendEverything || file.Hash.empty() || there == held.end() ||
               !(there->second == file);
    };
    if (choices.DryRun) {
        for (const auto& entry : entries)
            if (entry.back() != '/' && needed(entry))
                report.WouldSend.push_back(entry);
        for (const auto& [path, file] : held)
            if (!wanted.contains(path))
                report.WouldRemove.push_back(path);
        return report;
    }
    const auto folderHeld = [&](const std::string& folder) {
        // Held is sorted, so lower_bound lands on the first path at or after "folder/"; if that
        // path does not start with the prefix, no held path does.
        const auto after = held.lower_bound(folder + "/");
        return after != held.end() && after->first.starts_with(folder + "/");
    };
    const auto folderNeeded = [&](const std::string& folder) {
        const auto after = wanted.lower_bound(folder + "/");
        // Walks only the wanted files under "folder/" and stops at the first one that must be
        // sent.
        for (auto it = after; it != wanted.end() && it->starts_with(folder + "/"); ++it)
            if (needed(*it))
                return true;
        return false;
    };

    const auto n = static_cast<int>(entries.size());
    std::size_t retries = 0;
    // The loop ends on a lost connection, including one from reading the manifest, or on cancel.
    for (int i = 0; i < n && !report.ConnectionLost && !cancelled(); ++i) {
        if (hooks.Progress)
            hooks.Progress(i * 100 / n);
        std::string entry = entries[static_cast<std::size_t>(i)];
        const bool folder = entry.back() == '/';
        if (folder)
            entry.pop_back();
        // A folder is made only when a file under it must be sent. Unless SendEverything is set,
        // it is also skipped when held shows files already under it, since the folder then exists.
        if (folder ? !folderNeeded(entry) || (!choices.SendEverything && folderHeld(entry))
                   : !needed(entry))
            continue;
        const std::string shown = JoinRemotePath(remoteDirectory, entry);
        const std::string remote = JoinRemotePath(target, entry);
        const std::string temporary = JoinRemotePath(target, TemporaryName(entry));
        try {
            if (folder) {
                report.Log.push_back(texts.LangText("Messages", "Creating directory") + " " +
                                     shown);
                client.MakeDirectory(remote);
            } else {
                report.Log.push_back(texts.LangText("Messages", "Transferring file") + " " + shown);
                // The live name never shows a half-sent file. Held changes only after the rename
                // succeeds, and only with a known hash, so the manifest never claims a file that
                // did not arrive.
                client.SendFile(localFolder / entry, temporary, IsPage(entry));
                client.Rename(temporary, remote);
                if (!local[entry].Hash.empty())
                    held[entry] = local[entry];
                ++report.Sent;
                // Reset only after a file arrives, so a later loss again gets every pause in
                // RetryPauses.
                retries = 0;
            }
        } catch (const ETransferCancelled&) {
            report.Cancelled = true;
        } catch (const EConnectionLost& lost) {
            bool again = false;
            // Each try uses the next pause, and a failed Reconnect moves on to the one after it.
            // Pause answers false on cancel, which ends the tries.
            while (!again && retries < choices.RetryPauses.size()) {
                const auto pause = choices.RetryPauses[retries++];
                report.Log.push_back(FilledIn(
                    texts.LangText("Messages", "Connection lost; connecting again in %d s"),
                    {static_cast<int>((pause.count() + 999) / 1000)}));
                if (!Pause(pause, cancelled))
                    break;
                try {
                    client.Reconnect();
                    again = true;
                } catch (const ETransferCancelled&) {
                    report.Cancelled = true;
                    break;
                } catch (const Error&) {
                }
            }
            if (again) {
                // The for loop adds one back, so the same entry is tried again.
                --i; // the same entry on the new connection
                continue;
            }
            if (report.Cancelled)
                break;
            report.ConnectionLost = true;
            report.Log.push_back(WithReason(
                folder ? texts.LangText("Messages", "ERROR! Directory could not be created.")
                       : texts.LangText("Messages", "ERROR! Could not transfer file") + " " + shown,
                lost, texts));
        } catch (const Error& e) {
            report.Log.push_back(WithReason(
                folder ? texts.LangText("Messages", "ERROR! Directory could not be created.")
                       : texts.LangText("Messages", "ERROR! Could not transfer file") + " " + shown,
                e, texts));
            // What a full disk or a refused write left under the temporary name goes.
            if (!folder) {
                try {
                    client.Delete(temporary);
                } catch (const Error&) {
                }
            }
        }
    }
    bool renewed = false;
    if (!report.ConnectionLost && !cancelled() && n > 0) {
        // Only files an upload put there, by the manifest, and only once the pages that
        // showed them are replaced.
        std::vector<std::string> gone;
        // Collected first, because held is erased while the files are removed.
        for (const auto& [path, file] : held)
            if (!wanted.contains(path))
                gone.push_back(path);
        for (const auto& path : gone) {
            if (report.ConnectionLost || cancelled())
                break;
            const std::string shown = JoinRemotePath(remoteDirectory, path);
            report.Log.push_back(texts.LangText("Messages", "Removing file") + " " + shown);
            try {
                client.Delete(JoinRemotePath(target, path));
                held.erase(path);
                ++report.Removed;
            } catch (const ETransferCancelled&) {
                report.Cancelled = true;
            } catch (const Error& e) {
                // Only a lost connection stops the removals; any other failure is logged and the
                // next file is tried.
                report.ConnectionLost = dynamic_cast<const EConnectionLost*>(&e) != nullptr;
                report.Log.push_back(WithReason(
                    texts.LangText("Messages", "ERROR! Could not remove file") + " " + shown, e,
                    texts));
            }
        }
    }
    if (!report.ConnectionLost && !cancelled() && n > 0) {
        const std::string text = FormatUploadManifest(held);
        try {
            const std::string temporary = JoinRemotePath(target, TemporaryName(UploadManifestName));
            client.SendBytes(text, temporary);
            client.Rename(temporary, manifestPath);
            // Base now names the new manifest, so the local record matches what the server holds.
            base = HexOf(Sha256(text));
            renewed = true;
        } catch (const ETransferCancelled&) {
            report.Cancelled = true;
        } catch (const Error& e) {
            report.ConnectionLost = dynamic_cast<const EConnectionLost*>(&e) != nullptr;
            report.Log.push_back(
                WithReason(texts.LangText("Messages", "ERROR! Could not transfer file") + " " +
                               JoinRemotePath(remoteDirectory, UploadManifestName),
                           e, texts));
        }
    }
    // The record is written whenever something changed, even after a loss or cancel. Held holds
    // the progress made, and base is the manifest it was made against; a failed local write is
    // ignored.
    if (n > 0 && (renewed || report.Sent > 0 || report.Removed > 0)) {
        // How far this upload came, for the next one from this computer.
        try {
            WriteFileReplacing(localFolder / UploadManifestName,
                               FormatLocalUploadRecord({site, base, held}));
        } catch (const Error&) {
        }
    }
    if (report.ConnectionLost || report.Cancelled) {
        // Files counts only what needed sending, so "%d of %d" compares Sent with that number.
        report.Summary =
            FilledIn(texts.LangText("Messages", report.ConnectionLost
                                                    ? "%d of %d files sent; connection lost"
                                                    : "%d of %d files sent; cancelled"),
                     {report.Sent, report.Files});
        report.Log.push_back(report.Summary);
    } else if (n > 0) {
        if (hooks.Progress)
            hooks.Progress(100);
        report.Counts = FilledIn(texts.LangText("Messages", "%d sent, %d unchanged, %d removed"),
                                 {report.Sent, report.Unchanged, report.Removed});
        report.Log.push_back(report.Counts);
        report.Log.push_back(texts.LangText("Messages", "*** Transfer completed. ***"));
    }
    return report;
}

void SaveTransferLog(const std::vector<std::string>& log, const fs::path& file) {
    // Lines are joined in memory and the file is replaced in one write.
    std::string text;
    for (const auto& line : log) {
        text += line;
        text += "\r\n";
    }
    WriteFileReplacing(file, text);
}

} // namespace picturon
