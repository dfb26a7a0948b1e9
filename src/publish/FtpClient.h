#pragma once

#include <filesystem>
#include <string>

namespace picturon {

// What the upload needs of an FTP connection; every failure raises an error.
class FtpClient {
public:
    virtual ~FtpClient() = default;
    // Connects and logs in. server is "host" or "host:port" (port 21 by default).
    virtual void Connect(const std::string& server, const std::string& user,
                         const std::string& password, bool passive) = 0;
    virtual void MakeDirectory(const std::string& remotePath) = 0;
    // Sends a file, replacing the remote one; text files go in ASCII mode.
    virtual void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                          bool text) = 0;
    virtual void Disconnect() = 0;
};

} // namespace picturon
