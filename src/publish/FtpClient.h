#pragma once

#include "Errors.h"

#include <filesystem>
#include <functional>
#include <string>

namespace picturon {

// The connection to the server broke down, timed out or stalled: files after this one
// would fail the same way.
class EConnectionLost : public Error {
public:
    using Error::Error;
};

// The user cancelled while a request was under way.
class ETransferCancelled : public Error {
public:
    using Error::Error;
};

// What the upload needs of an FTP connection; every failure raises an error.
class FtpClient {
public:
    virtual ~FtpClient() = default;
    // Connects and logs in. server is "host" or "host:port" (port 21 by default).
    virtual void Connect(const std::string& server, const std::string& user,
                         const std::string& password, bool passive) = 0;
    // The folder the login put us in ("/" when the server did not say), absolute.
    virtual std::string LoginFolder() const = 0;
    // Creates the folder at an absolute remote path.
    virtual void MakeDirectory(const std::string& remotePath) = 0;
    // Sends a file to an absolute remote path, replacing the remote file; text files go in
    // ASCII mode.
    virtual void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                          bool text) = 0;
    virtual void Disconnect() = 0;
    // Asked while a request is under way; true stops it with ETransferCancelled.
    virtual void WatchCancel(std::function<bool()> cancelled) = 0;
};

} // namespace picturon
