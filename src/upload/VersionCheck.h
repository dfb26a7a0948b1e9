#pragma once

#include "BackgroundJob.h"
#include "ProgramVersion.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <functional>
#include <optional>
#include <string>

namespace picturon {

inline constexpr const char* InstallerFileName = "picturon.tar.gz";

// The installer's address: the version file's folder and InstallerFileName.
std::string InstallerUrl(const std::string& versionFileUrl);

// The body of an HTTP GET (Accept "text/html, */*", cookies kept for the request's
// redirects); any network or HTTP error raises. Time-outs are bounded so
// a dead network never holds the window for long.
std::string HttpGet(const std::string& url, const std::string& userAgent,
                    const std::function<bool()>& cancelled = {}, long connectSeconds = 10,
                    long totalSeconds = 20);

// The version file's body, or none when the network or the server did not give it (or
// cancelled answered true). Takes as long as the network does: the window runs it off its
// thread, as a VersionCheckJob.
std::optional<std::string> FetchVersionText(const std::string& versionUrl,
                                            const std::function<bool()>& cancelled = {});

// Compares the version file's body, byte for byte, with ProgramVersion: the same text
// tells the user so; any other text offers the installer, whose address is opened
// through openUrl when the user agrees; no body says the network did not answer.
void ReportVersion(const std::optional<std::string>& versionText, const std::string& versionUrl,
                   Prompter& ask, const Translator& texts,
                   const std::function<void(const std::string&)>& openUrl);

// Fetching the version file off the window's thread; Cancel stops the request.
class VersionCheckJob : public BackgroundJob {
public:
    explicit VersionCheckJob(std::string versionUrl) : Url_(std::move(versionUrl)) {}
    void Run(const std::function<void(int percent)>& progress) override;
    const std::string& Url() const { return Url_; }
    // Once it has run: the version file's body, none when the network did not give it.
    const std::optional<std::string>& Answer() const { return Answer_; }

private:
    std::string Url_;
    std::optional<std::string> Answer_;
};

// Both of the above in one go.
void CheckVersion(const std::string& versionUrl, Prompter& ask, const Translator& texts,
                  const std::function<void(const std::string&)>& openUrl);

} // namespace picturon
