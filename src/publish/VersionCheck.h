#pragma once

#include "Prompter.h"
#include "TranslationScript.h"

#include <functional>
#include <string>

namespace picturon {

inline constexpr const char* ProgramVersion = "1.5c";
inline constexpr const char* InstallerFileName = "picturon.tar.gz";

// The installer's address: the version file's folder and InstallerFileName.
std::string InstallerUrl(const std::string& versionFileUrl);

// The body of an HTTP GET (Accept "text/html, */*", cookies kept for the request's
// redirects); any network or HTTP error raises. Time-outs are bounded so
// a dead network never holds the window for long.
std::string HttpGet(const std::string& url, const std::string& userAgent, long connectSeconds = 10,
                    long totalSeconds = 20);

// Fetches the version file and compares its body, byte for byte, with ProgramVersion:
// the same text tells the user so; any other text offers the installer, whose address
// is opened through openUrl when the user agrees; no answer from the network says so.
void CheckVersion(const std::string& versionUrl, Prompter& ask, const Translator& texts,
                  const std::function<void(const std::string&)>& openUrl);

} // namespace picturon
