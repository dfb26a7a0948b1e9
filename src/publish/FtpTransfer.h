#pragma once

#include "FtpClient.h"
#include "ProgressAndCursor.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <filesystem>
#include <functional>
#include <string>

namespace picturon {

struct FtpTransferRequest {
    std::string Server, User, Password, RemoteDirectory;
    bool Passive = false;
    std::filesystem::path LocalFolder; // the folder the create run wrote
    std::filesystem::path LogFile;     // "FTPLog.txt" of the data folder
    bool ShowLog = false;
};

struct FtpTransferServices {
    FtpClient& Client;
    ProgressAndCursor& Ui; // the FTP page's gauge and the busy cursor
    // Lets the window handle pending input; true once the user pressed Cancel.
    std::function<bool()> CancelRequested;
    Prompter& Ask;
    const Translator& Texts;
    std::function<void(const std::filesystem::path&)> OpenFile;
};

// The Start button of the FTP page: connects, uploads the gallery, saves the log
// (opening it when asked) and disconnects. A failed connection or login, or a log that
// cannot be saved, tells the user the transfer was cancelled; a failed connection
// leaves no log. True when the transfer reached its end or was cancelled by the user.
bool StartFtpTransfer(const FtpTransferRequest& request, const FtpTransferServices& services);

} // namespace picturon
