#include "UploadTransfer.h"

namespace picturon {

namespace {

// What went wrong, for the message; a server that echoes the password gets it masked.
std::string Detail(std::string what, const std::string& password) {
    if (password.empty())
        return what;
    for (auto at = what.find(password); at != std::string::npos; at = what.find(password, at + 3))
        what.replace(at, password.size(), "***");
    return what;
}

} // namespace

UploadRequest TransferRequestFor(const GallerySettings& s, std::filesystem::path localFolder,
                                 std::filesystem::path logFile, bool showLog) {
    if (s.Protocol < 0 || s.Protocol > 2)
        throw Error("The FTP settings name no protocol Picturon knows: the protocol is FTP, "
                    "FTPS or SFTP.");
    UploadRequest request;
    request.Server = s.Server;
    request.User = s.User;
    request.Password = s.Password;
    request.RemoteDirectory = s.RemoteDirectory;
    request.Passive = s.Passive;
    request.LocalFolder = std::move(localFolder);
    request.LogFile = std::move(logFile);
    request.ShowLog = showLog;
    request.Trust = {static_cast<UploadProtocol>(s.Protocol), s.CertificateFingerprint,
                     s.HostKeyFingerprint};
    return request;
}

std::string SiteName(const UploadRequest& request) {
    const char* scheme = request.Trust.Protocol == UploadProtocol::Sftp   ? "sftp://"
                         : request.Trust.Protocol == UploadProtocol::Ftps ? "ftps://"
                                                                          : "ftp://";
    return scheme + request.User + "@" + request.Server;
}

UploadResult RunUpload(const UploadRequest& request, UploadClient& client, const Translator& texts,
                       const UploadHooks& hooks) {
    UploadResult result;
    const auto entries = UploadEntries(request.LocalFolder);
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
        result.Report = UploadGallery(client, request.LocalFolder, *entries,
                                      request.RemoteDirectory, texts, hooks, choices);
        for (auto& line : result.Report.Log)
            line = Detail(line, request.Password);
        SaveTransferLog(result.Report.Log, request.LogFile);
    } catch (const EUntrustedServer& e) {
        result.Problem = e.what();
        result.UntrustedFingerprint = e.Fingerprint;
        result.HostKeyChanged = e.HostKeyChanged;
    } catch (const std::exception& e) {
        result.Problem = Detail(e.what(), request.Password);
        if (result.Problem.empty())
            result.Problem = "?";
    }
    client.Disconnect();
    return result;
}

bool ReportUpload(const UploadResult& result, const UploadRequest& request, Prompter& ask,
                  const Translator& texts,
                  const std::function<void(const std::filesystem::path&)>& openFile) {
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
    if (result.Report.ConnectionLost) {
        ask.Inform(result.Report.Summary, texts.LangText("Captions", "Error"));
        return false;
    }
    return true;
}

bool StartUpload(const UploadRequest& request, const UploadServices& services) {
    const BusyCursor busy(services.Ui);
    const UploadResult result = RunUpload(
        request, services.Client, services.Texts,
        {[&](int percent) { services.Ui.SetProgress(percent); }, services.CancelRequested});
    return ReportUpload(result, request, services.Ask, services.Texts, services.OpenFile);
}

} // namespace picturon
