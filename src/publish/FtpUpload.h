#pragma once

#include "FtpClient.h"
#include "TranslationScript.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace picturon {

// Every file and folder below folder as paths relative to it with "/" between names,
// a folder's entry ending with "/" and coming before what it holds, in the order the
// system lists them. Names that begin with "." are left out with all below them.
std::vector<std::string> ListTreeRelative(const std::filesystem::path& folder);

struct UploadHooks {
    std::function<void(int percent)> Progress;
    // Lets the window handle pending input; true when the user asked to cancel.
    std::function<bool()> CancelRequested;
};

// Sends the local gallery folder to the connected server: every folder is created and
// every file sent (".html" anywhere in the lower-cased path: as text), each remote path
// being remoteDirectory followed directly by the entry. Returns the transfer log; a
// folder or file that fails is one error line and the upload goes on.
std::vector<std::string> UploadGallery(FtpClient& client, const std::filesystem::path& localFolder,
                                       const std::string& remoteDirectory, const Translator& texts,
                                       const UploadHooks& hooks);

// Writes the log, one line each ending with CR LF, replacing an older one.
void SaveTransferLog(const std::vector<std::string>& log, const std::filesystem::path& file);

} // namespace picturon
