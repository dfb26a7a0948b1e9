/*
 * Fetches a small text over HTTP with libcurl and uses it to tell the user whether a newer program
 * version exists. HttpGet is the generic GET, with time-outs, redirects, a cancel callback and
 * errors thrown as Error. FetchVersionText turns those errors into an empty optional, and
 * ReportVersion compares the body with ProgramVersion and may open the installer address.
 * CheckVersion chains the two on the caller's thread, while VersionCheckJob::Run only fetches and
 * stores the answer for a later ReportVersion.
 */
#include "VersionCheck.h"

#include "CurlLibrary.h"
#include "Errors.h"

#include <curl/curl.h>
#include <memory>

namespace picturon {

namespace {

// One deleter type serves both unique_ptrs below; overload resolution picks the cleanup call that
// matches the pointer type.
struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// libcurl's write callback: the bytes delivered are size times count. Returning that full count
// tells libcurl they were taken; any smaller value would abort the transfer with a write error.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// libcurl's progress callback: a non-zero return aborts the transfer, which HttpGet then reports
// as an error. An empty std::function means no cancel was asked for, so it returns 0.
int CheckCancel(void* cancelled, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& asked = *static_cast<const std::function<bool()>*>(cancelled);
    return asked && asked() ? 1 : 0;
}

} // namespace

std::string HttpGet(const std::string& url, const std::string& userAgent,
                    const std::function<bool()>& cancelled, long connectSeconds,
                    long totalSeconds) {
    // curl_easy_init runs only after the library has been started; otherwise the pointer stays
    // null and the same error is thrown as for a failed init.
    std::unique_ptr<CURL, CurlCleanup> curl(CurlStarted() ? curl_easy_init() : nullptr);
    if (!curl)
        throw Error("The HTTP client could not be started.");
    // libcurl keeps using this list until curl_easy_perform returns, so it is held until the end
    // of the function.
    const std::unique_ptr<curl_slist, CurlCleanup> headers(
        curl_slist_append(nullptr, "Accept: text/html, */*"));
    std::string body;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    // An empty file name turns on the cookie engine without reading any file, so cookies set
    // during the request's redirects are sent back.
    curl_easy_setopt(curl.get(), CURLOPT_COOKIEFILE, "");
    // Makes an HTTP status of 400 or more fail the call instead of returning the error page as the
    // body.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, connectSeconds);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, totalSeconds);
    // Needed for time-outs when the call runs off the main thread, because libcurl's name lookup
    // could otherwise use signals.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
    // Progress reporting is off by default, and without it the cancel callback below is never
    // called.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, CheckCancel);
    // The callback receives the address of the caller's std::function, which stays valid for the
    // whole call.
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &cancelled);
    const CURLcode result = curl_easy_perform(curl.get());
    if (result != CURLE_OK)
        throw Error(url + ": " + curl_easy_strerror(result));
    return body;
}

std::string InstallerUrl(const std::string& versionFileUrl) {
    // Keeps everything up to and including the last slash: "a/b/version.txt" gives
    // "a/b/picturon.tar.gz". With no slash, npos + 1 wraps to 0, leaving just the file name.
    return versionFileUrl.substr(0, versionFileUrl.rfind('/') + 1) + InstallerFileName;
}

std::optional<std::string> FetchVersionText(const std::string& versionUrl,
                                            const std::function<bool()>& cancelled) {
    // Only Error is caught, which is what HttpGet throws; a cancelled request ends up here too, as
    // an empty answer.
    try {
        return HttpGet(versionUrl, "Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)", cancelled);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void ReportVersion(const std::optional<std::string>& versionText, const std::string& versionUrl,
                   Prompter& ask, const Translator& texts,
                   const std::function<void(const std::string&)>& openUrl) {
    if (!versionText) {
        ask.Inform(texts.LangText("Messages", "Could not connect to the internet."), "");
        return;
    }
    const std::string& body = *versionText;
    // The body must equal ProgramVersion exactly; any other body is shown to the user as the newer
    // version.
    if (body == ProgramVersion) {
        ask.Inform(texts.LangText("Messages", "You got the latest version."), "");
        return;
    }
    std::string question = texts.LangText(
        "Messages", "A newer version is available (%s). Do you want to download it now?");
    if (const auto at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, body);
    // The question is asked even when openUrl is empty; then agreeing opens nothing.
    if (ask.Confirm(question) && openUrl)
        openUrl(InstallerUrl(versionUrl));
}

void CheckVersion(const std::string& versionUrl, Prompter& ask, const Translator& texts,
                  const std::function<void(const std::string&)>& openUrl) {
    ReportVersion(FetchVersionText(versionUrl), versionUrl, ask, texts, openUrl);
}

// The progress callback is ignored; cancellation is polled through the job's CancelRequested on
// every libcurl progress call.
void VersionCheckJob::Run(const std::function<void(int)>&) {
    Answer_ = FetchVersionText(Url_, [this] { return CancelRequested(); });
}

} // namespace picturon
