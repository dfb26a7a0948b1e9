/*
 * Turns a gallery's settings into an upload request, runs the upload through an UploadClient, and
 * reports the outcome to the user. RunUpload connects, hands the files to UploadGallery, masks the
 * password in the log, saves the log and disconnects. Failures are not thrown onward: they land in
 * UploadResult fields that ReportUpload reads to choose its message. StartUpload chains the two
 * under a busy cursor and feeds progress and cancellation from the UI into the upload's hooks.
 */
#include "UploadTransfer.h"

#include "AsciiText.h"

namespace picturon {

namespace {

// What went wrong, for the message; a server that echoes the password gets it masked.
std::string Detail(std::string what, const std::string& password) {
    // An empty password would match at every position, so masking is skipped for it.
    if (password.empty())
        return what;
    // The search resumes three characters on, just past the "***" that replaced the match, so the
    // mask is never searched again. With password "pw", "user pw pw" becomes "user *** ***".
    for (auto at = what.find(password); at != std::string::npos; at = what.find(password, at + 3))
        what.replace(at, password.size(), "***");
    return what;
}

} // namespace

// Only the first "%s" in the translated text is replaced; a translation without one leaves the
// server name out.
std::string NoTlsMessage(const std::string& server, const Translator& texts) {
    std::string text =
        texts.LangText("Messages", "%s offers no encryption (TLS), so FTPS cannot be used "
                                   "there. Plain FTP would work, but the password would "
                                   "travel unencrypted.");
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, server);
    return text;
}

// The protocol number indexes UploadProtocols() directly, so it is checked against the table's
// size first; a negative or too-large value throws before any field is copied.
UploadRequest TransferRequestFor(const GallerySettings& s, std::filesystem::path localFolder,
                                 std::filesystem::path logFile, bool showLog) {
    const auto protocols = UploadProtocols();
    if (s.Protocol < 0 || s.Protocol >= static_cast<int>(protocols.size()))
        throw Error("The FTP settings name no protocol Picturon knows: the protocol is " +
                    UploadProtocolChoice() + ".");
    UploadRequest request;
    request.Server = s.Server;
    request.User = s.User;
    request.Password = s.Password;
    request.RemoteDirectory = s.RemoteDirectory;
    request.Passive = s.Passive;
    request.LocalFolder = std::move(localFolder);
    request.LogFile = std::move(logFile);
    request.ShowLog = showLog;
    // The trust record keeps a pointer into the static protocol table, which outlives the request,
    // plus both pinned fingerprints; only the one matching the protocol's ServerProof matters.
    request.Trust = {&protocols[static_cast<std::size_t>(s.Protocol)], s.CertificateFingerprint,
                     s.HostKeyFingerprint};
    return request;
}

std::string SiteName(const UploadRequest& request) {
    return ToLowerAscii(request.Trust.Protocol->Name) + "://" + request.User + "@" + request.Server;
}

// A host-key protocol pins the key; every other proof kind, None included, writes the certificate
// fingerprint.
void AcceptFingerprint(ServerTrust& trust, const std::string& fingerprint) {
    (trust.Protocol->Proof == ServerProof::HostKey ? trust.HostKeyFingerprint
                                                   : trust.CertificateFingerprint) = fingerprint;
}

const char* FingerprintKey(const UploadProtocol& protocol) {
    return protocol.Proof == ServerProof::HostKey ? HostKeyFingerprintKey
                                                  : CertificateFingerprintKey;
}

// Nothing in here throws to the caller: every failure is turned into UploadResult fields, and a
// non-empty Problem is what marks the transfer as not having taken place.
UploadResult RunUpload(const UploadRequest& request, UploadClient& client, const Translator& texts,
                       const UploadHooks& hooks) {
    UploadResult result;
    const auto entries = UploadEntries(request.LocalFolder);
    // With no gallery entries the function returns before Connect, so Disconnect is not called on
    // this path.
    if (!entries) {
        result.NothingToSend = true;
        result.Problem = texts.LangText("Messages", "Nothing was sent: the folder holds no "
                                                    "gallery created by Picturon. Create the "
                                                    "gallery first.") +
                         "\n\n" + request.LocalFolder.string();
        return result;
    }
    try {
        client.Connect(request.Server, request.User, request.Password, request.Passive,
                       request.Trust);
        UploadChoices choices;
        choices.RetryPauses = request.RetryPauses;
        choices.SendEverything = request.SendEverything;
        choices.Site = SiteName(request);
        // The report's Log is masked only after UploadGallery returns, so the masked lines are
        // what SaveTransferLog writes.
        result.Report = UploadGallery(client, request.LocalFolder, *entries,
                                      request.RemoteDirectory, texts, hooks, choices);
        for (auto& line : result.Report.Log)
            line = Detail(line, request.Password);
        SaveTransferLog(result.Report.Log, request.LogFile);
    } catch (const ENoTls&) {
        result.NoTls = true;
        result.Problem = NoTlsMessage(request.Server, texts);
    } catch (const EUntrustedServer& e) {
        result.Problem = e.what();
        result.UntrustedFingerprint = e.Fingerprint;
        result.HostKeyChanged = e.HostKeyChanged;
    } catch (const std::exception& e) {
        result.Problem = Detail(e.what(), request.Password);
        // An exception with an empty message still has to mark a failure, because ReportUpload
        // treats an empty Problem as success.
        if (result.Problem.empty())
            result.Problem = "?";
    }
    // Called on every path that reached the try block, including when Connect itself threw.
    client.Disconnect();
    return result;
}

bool ReportUpload(const UploadResult& result, const UploadRequest& request, Prompter& ask,
                  const Translator& texts,
                  const std::function<void(const std::filesystem::path&)>& openFile) {
    // Any problem ends the report here, before the log is opened. A missing gallery shows only its
    // own message; any other problem is prefixed with the generic connection-failed line.
    if (!result.Problem.empty()) {
        const std::string failed =
            texts.LangText("Messages", "FTP server connection failed. Transfer cancelled.");
        const std::string problem = texts.TranslateMessage(result.Problem);
        ask.Inform(result.NothingToSend ? problem : failed + "\n\n" + problem,
                   texts.LangText("Captions", "Error"));
        return false;
    }
    if (request.ShowLog && openFile)
        openFile(request.LogFile);
    // A lost connection still opens the log first, then shows the report's summary as an error and
    // returns false.
    if (result.Report.ConnectionLost) {
        ask.Inform(result.Report.Summary, texts.LangText("Captions", "Error"));
        return false;
    }
    return true;
}

bool StartUpload(const UploadRequest& request, const UploadServices& services) {
    // The cursor stays busy while this object lives, which covers both the transfer and the report
    // dialogs.
    const BusyCursor busy(services.Ui);
    // The progress lambda captures services by reference; it is called only during RunUpload,
    // while services is still alive.
    const UploadResult result = RunUpload(
        request, services.Client, services.Texts,
        {[&](int percent) { services.Ui.SetProgress(percent); }, services.CancelRequested});
    return ReportUpload(result, request, services.Ask, services.Texts, services.OpenFile);
}

} // namespace picturon
