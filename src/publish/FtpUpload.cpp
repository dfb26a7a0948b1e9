/*
 * Plans and carries out the upload of a created gallery. The output manifest gives the entries,
 * with folders marked by a trailing slash. The remote target is resolved against the login folder
 * and made step by step. Then each entry is made or sent in order, and progress, cancellation and
 * lost connections are recorded in a report.
 */
#include "FtpUpload.h"

#include "AsciiText.h"
#include "FileIO.h"
#include "OutputManifest.h"

#include <algorithm>
#include <set>

namespace picturon {

namespace fs = std::filesystem;

std::optional<std::vector<std::string>> UploadEntries(const fs::path& folder) {
    const auto files = ReadOutputManifest(folder);
    if (!files)
        return std::nullopt;
    std::vector<std::string> entries;
    std::set<std::string, std::less<>> folders;
    // Each file's own folder is listed once, with a trailing slash, before its first file:
    // index.html, pics/1.jpg and pics/2.jpg give index.html, pics/, pics/1.jpg and pics/2.jpg.
    // Only the direct parent is added.
    for (const auto& file : *files) {
        const auto slash = file.rfind('/');
        if (slash != std::string::npos && folders.insert(file.substr(0, slash + 1)).second)
            entries.push_back(file.substr(0, slash + 1));
        entries.push_back(file);
    }
    return entries;
}

std::string RemoteFolder(const std::string& loginFolder, const std::string& remoteDirectory) {
    const bool absolute = !remoteDirectory.empty() && remoteDirectory.front() == '/';
    // Example: login /home/u with web//gal/ joins to /home/u/web/gal once runs of slashes are
    // collapsed and the trailing slash is dropped; an empty result becomes /.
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
    // An empty folder, which an empty remote directory gives for the shown path, leaves the entry
    // as it is.
    if (folder.empty())
        return entry;
    return folder.back() == '/' ? folder + entry : folder + "/" + entry;
}

namespace {

// The folders above and including folder, from the top, each absolute.
std::vector<std::string> FolderChain(const std::string& folder) {
    std::vector<std::string> chain;
    // Starting at 1 skips the root slash: /a/b gives /a then /a/b, and / gives nothing.
    for (auto slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        chain.push_back(folder.substr(0, slash));
    if (folder != "/")
        chain.push_back(folder);
    return chain;
}

std::string FilledIn(std::string text, int first, int second) {
    // Each value fills the next "%d" in turn; a text with fewer leaves the values unused.
    for (const int value : {first, second})
        if (const auto at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    return text;
}

} // namespace

UploadReport UploadGallery(FtpClient& client, const fs::path& localFolder,
                           const std::vector<std::string>& entries,
                           const std::string& remoteDirectory, const Translator& texts,
                           const UploadHooks& hooks) {
    UploadReport report;
    report.Log.push_back(texts.LangText("Messages", "*** Starting FTP transfer ***"));
    // Only files count toward the summary; folder entries end with a slash.
    report.Files = static_cast<int>(
        std::count_if(entries.begin(), entries.end(),
                      [](const std::string& entry) { return entry.back() != '/'; }));
    if (hooks.Progress)
        hooks.Progress(0);
    // Once true, cancellation stays set without asking again; the client asks this during requests
    // and the loop before each entry.
    const auto cancelled = [&] {
        if (!report.Cancelled && hooks.CancelRequested)
            report.Cancelled = hooks.CancelRequested();
        return report.Cancelled;
    };
    client.WatchCancel(cancelled);
    // Clears the hook on every way out, so the client keeps no callable that refers to this
    // function's locals.
    const struct StopWatching {
        FtpClient& Client;
        ~StopWatching() { Client.WatchCancel({}); }
    } stopWatching{client};
    const std::string target = RemoteFolder(client.LoginFolder(), remoteDirectory);
    if (!entries.empty() && target != client.LoginFolder()) {
        // A remote directory that does not exist yet is made; those that do refuse quietly.
        for (const auto& folder : FolderChain(target)) {
            try {
                client.MakeDirectory(folder);
            } catch (const Error&) {
            }
        }
    }
    const auto n = static_cast<int>(entries.size());
    for (int i = 0; i < n && !report.ConnectionLost && !cancelled(); ++i) {
        if (hooks.Progress)
            hooks.Progress(i * 100 / n);
        std::string entry = entries[static_cast<std::size_t>(i)];
        const bool folder = entry.back() == '/';
        if (folder)
            entry.pop_back();
        const std::string shown = JoinRemotePath(remoteDirectory, entry);
        const std::string remote = JoinRemotePath(target, entry);
        try {
            if (folder) {
                report.Log.push_back(texts.LangText("Messages", "Creating directory") + " " +
                                     shown);
                client.MakeDirectory(remote);
            } else {
                // Any name containing .html in any letter case, such as Index.HTML, goes in text
                // mode.
                const bool text = ToLowerAscii(entry).find(".html") != std::string::npos;
                report.Log.push_back(texts.LangText("Messages", "Transferring file") + " " + shown);
                client.SendFile(localFolder / entry, remote, text);
                ++report.Sent;
            }
        } catch (const ETransferCancelled&) {
            report.Cancelled = true;
        } catch (const Error& e) {
            // Only EConnectionLost stops the loop; other errors are logged and the next entry is
            // tried.
            report.ConnectionLost = dynamic_cast<const EConnectionLost*>(&e) != nullptr;
            report.Log.push_back(
                folder
                    ? texts.LangText("Messages", "ERROR! Directory could not be created.")
                    : texts.LangText("Messages", "ERROR! Could not transfer file") + " " + shown);
        }
    }
    if (report.ConnectionLost || report.Cancelled) {
        // Example: "%d of %d files sent; cancelled" becomes "3 of 10 files sent; cancelled" when 3
        // of 10 files were sent.
        report.Summary =
            FilledIn(texts.LangText("Messages", report.ConnectionLost
                                                    ? "%d of %d files sent; connection lost"
                                                    : "%d of %d files sent; cancelled"),
                     report.Sent, report.Files);
        report.Log.push_back(report.Summary);
    } else if (n > 0) {
        if (hooks.Progress)
            hooks.Progress(100);
        report.Log.push_back(texts.LangText("Messages", "*** Transfer completed. ***"));
    }
    return report;
}

void SaveTransferLog(const std::vector<std::string>& log, const fs::path& file) {
    // Every line, the last one included, ends with CR LF.
    std::string text;
    for (const auto& line : log) {
        text += line;
        text += "\r\n";
    }
    WriteFileReplacing(file, text);
}

} // namespace picturon
