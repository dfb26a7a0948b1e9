#include "FtpUpload.h"

#include "AsciiText.h"
#include "FileIO.h"

namespace picturon {

namespace fs = std::filesystem;

namespace {

void ListInto(const fs::path& folder, const std::string& prefix, std::vector<std::string>& list) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code kind;
        if (it->is_directory(kind)) {
            list.push_back(prefix + name + "/");
            ListInto(it->path(), prefix + name + "/", list);
        } else {
            list.push_back(prefix + name);
        }
    }
}

} // namespace

std::vector<std::string> ListTreeRelative(const fs::path& folder) {
    std::vector<std::string> list;
    ListInto(folder, "", list);
    return list;
}

std::vector<std::string> UploadGallery(FtpClient& client, const fs::path& localFolder,
                                       const std::string& remoteDirectory, const Translator& texts,
                                       const UploadHooks& hooks) {
    std::vector<std::string> log{texts.LangText("Messages", "*** Starting FTP transfer ***")};
    const std::vector<std::string> entries = ListTreeRelative(localFolder);
    if (hooks.Progress)
        hooks.Progress(0);
    const auto n = static_cast<int>(entries.size());
    bool cancelled = false;
    for (int i = 0; i < n; ++i) {
        if (!cancelled && hooks.CancelRequested)
            cancelled = hooks.CancelRequested();
        if (cancelled)
            continue;
        if (hooks.Progress)
            hooks.Progress(i * 100 / n);
        std::string entry = entries[static_cast<std::size_t>(i)];
        if (entry.back() == '/') {
            entry.pop_back();
            const std::string remote = remoteDirectory + entry;
            log.push_back(texts.LangText("Messages", "Creating directory") + " " + remote);
            try {
                client.MakeDirectory(remote);
            } catch (const std::exception&) {
                log.push_back(texts.LangText("Messages", "ERROR! Directory could not be created."));
            }
        } else {
            const std::string remote = remoteDirectory + entry;
            const bool text = ToLowerAscii(entry).find(".html") != std::string::npos;
            log.push_back(texts.LangText("Messages", "Transferring file") + " " + remote);
            try {
                client.SendFile(localFolder / entry, remote, text);
            } catch (const std::exception&) {
                log.push_back(texts.LangText("Messages", "ERROR! Could not transfer file") + " " +
                              remote);
            }
        }
    }
    if (!cancelled && n > 0) {
        if (hooks.Progress)
            hooks.Progress(100);
        log.push_back(texts.LangText("Messages", "*** Transfer completed. ***"));
    }
    return log;
}

void SaveTransferLog(const std::vector<std::string>& log, const fs::path& file) {
    std::string text;
    for (const auto& line : log) {
        text += line;
        text += "\r\n";
    }
    WriteFileReplacing(file, text);
}

} // namespace picturon
