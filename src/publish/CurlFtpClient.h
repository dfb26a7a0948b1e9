#pragma once

#include "FtpClient.h"

#include <memory>

namespace picturon {

// The FTP connection through libcurl: one handle, so one control connection is kept
// for the whole upload; active data connections unless passive is asked for.
class CurlFtpClient : public FtpClient {
public:
    CurlFtpClient();
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    void Connect(const std::string& server, const std::string& user, const std::string& password,
                 bool passive) override;
    void MakeDirectory(const std::string& remotePath) override;
    void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                  bool text) override;
    void Disconnect() override;

private:
    struct Handle;
    std::string Url(const std::string& remotePath) const;
    void Perform(const std::string& what);

    std::unique_ptr<Handle> Handle_;
    std::string Base_; // "ftp://host:port/"
};

} // namespace picturon
