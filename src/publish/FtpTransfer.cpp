/*
 * Runs one FTP upload from the FTP page: it connects, uploads the created folder with progress and
 * cancel hooks tied to the page, saves the log and disconnects. Any exception becomes a message to
 * the user.
 */
#include "FtpTransfer.h"

#include "FtpUpload.h"

namespace picturon {

namespace {

// What went wrong, for the message; a server that echoes the password gets it masked.
std::string Detail(std::string what, const std::string& password) {
    if (password.empty())
        return what;
    // The search goes on past the three-character mask, so password "pw" in "pw pw" becomes "***
    // ***" and no mask is matched again.
    for (auto at = what.find(password); at != std::string::npos; at = what.find(password, at + 3))
        what.replace(at, password.size(), "***");
    return what;
}

} // namespace

bool StartFtpTransfer(const FtpTransferRequest& request, const FtpTransferServices& services) {
    const BusyCursor busy(services.Ui);
    try {
        services.Client.Connect(request.Server, request.User, request.Password, request.Passive);
        const auto log = UploadGallery(
            services.Client, request.LocalFolder, request.RemoteDirectory, services.Texts,
            {[&](int percent) { services.Ui.SetProgress(percent); }, services.CancelRequested});
        SaveTransferLog(log, request.LogFile);
        if (request.ShowLog && services.OpenFile)
            services.OpenFile(request.LogFile);
        services.Client.Disconnect();
        return true;
    } catch (const std::exception& e) {
        services.Ask.Inform(services.Texts.LangText(
                                "Messages", "FTP server connection failed. Transfer cancelled.") +
                                "\n\n" + Detail(e.what(), request.Password),
                            services.Texts.LangText("Captions", "Error"));
    }
    // Disconnect also runs on the failure path, so a broken session is not left open.
    services.Client.Disconnect();
    return false;
}

} // namespace picturon
