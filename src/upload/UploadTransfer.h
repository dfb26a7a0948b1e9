#pragma once

#include "GallerySettings.h"
#include "GalleryUpload.h"
#include "ProgressAndCursor.h"
#include "Prompter.h"
#include "TranslationScript.h"
#include "UploadClient.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace picturon {

struct UploadRequest {
    std::string Server, User, Password, RemoteDirectory;
    bool Passive = false;
    std::filesystem::path LocalFolder; // the folder the create run wrote
    std::filesystem::path LogFile;     // "FTPLog.txt" of the data folder
    bool ShowLog = false;
    ServerTrust Trust;
    bool SendEverything = false;
    // After a lost connection: the pauses before each try to connect again.
    std::vector<std::chrono::milliseconds> RetryPauses = {
        std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(4)};
};

struct UploadServices {
    UploadClient& Client;
    ProgressAndCursor& Ui; // the FTP page's gauge and the busy cursor
    // Lets the window handle pending input; true once the user pressed Cancel.
    std::function<bool()> CancelRequested;
    Prompter& Ask;
    const Translator& Texts;
    std::function<void(const std::filesystem::path&)> OpenFile;
};

// How a transfer ended.
struct UploadResult {
    // Why the transfer did not take place, or empty when it did: the folder holds no
    // gallery Picturon wrote (nothing was sent), or the connection, the login or the log
    // failed (a server that echoes the password gets it masked).
    std::string Problem;
    bool NothingToSend = false;
    // The server could not prove who it is: the fingerprint it showed, which the user may
    // accept for the gallery unless it is a changed host key.
    std::string UntrustedFingerprint;
    bool HostKeyChanged = false;
    // FTPS was asked for and the server offers no TLS: Problem says so in plain words.
    bool NoTls = false;
    UploadReport Report;
};

// That server offers no TLS, so FTPS cannot be used there, and what plain FTP would mean.
std::string NoTlsMessage(const std::string& server, const Translator& texts);

// The transfer of a gallery's settings; raises an error naming the protocol when the
// settings name one Picturon does not know.
UploadRequest TransferRequestFor(const GallerySettings& settings, std::filesystem::path localFolder,
                                 std::filesystem::path logFile, bool showLog);

// Who the transfer went to, for the upload's local record: "ftps://me@host:990".
std::string SiteName(const UploadRequest& request);

// The user accepted the fingerprint the server showed: pinned, every later connection of
// the gallery must show exactly it.
void AcceptFingerprint(ServerTrust& trust, const std::string& fingerprint);
// The key of the gallery's "FTP" section that keeps a protocol's accepted fingerprint.
const char* FingerprintKey(const UploadProtocol& protocol);

// The transfer without a window, for any thread: connects, uploads the files the last
// create run wrote into the local folder that the server does not hold yet, saves the
// log and disconnects.
UploadResult RunUpload(const UploadRequest& request, UploadClient& client, const Translator& texts,
                       const UploadHooks& hooks);

// Tells the user what came of a transfer: that there was nothing to send, that it was
// cancelled for a failed connection, login or log (no log is opened then), or how far it
// came when the connection was lost; opens the log when asked. True when the transfer
// reached its end or was cancelled by the user.
bool ReportUpload(const UploadResult& result, const UploadRequest& request, Prompter& ask,
                  const Translator& texts,
                  const std::function<void(const std::filesystem::path&)>& openFile);

// The Start button of the FTP page: the transfer and its report, with the busy cursor.
bool StartUpload(const UploadRequest& request, const UploadServices& services);

} // namespace picturon
