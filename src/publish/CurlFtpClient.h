#pragma once

#include "FtpClient.h"

#include <memory>

namespace picturon {

// The FTP connection through libcurl: one handle, so one control connection is kept
// for the whole upload; active data connections unless passive is asked for.
class CurlFtpClient : public FtpClient {
public:
    struct Limits {
        long ConnectSeconds = 20;
        long ResponseSeconds = 60;
        // A transfer that moves no byte for this long has stalled: the connection is lost.
        long StallSeconds = 30;
    };

    CurlFtpClient() : CurlFtpClient(Limits{}) {}
    explicit CurlFtpClient(Limits limits);
    ~CurlFtpClient() override;
    CurlFtpClient(const CurlFtpClient&) = delete;
    CurlFtpClient& operator=(const CurlFtpClient&) = delete;

    void Connect(const std::string& server, const std::string& user, const std::string& password,
                 bool passive) override;
    std::string LoginFolder() const override { return LoginFolder_; }
    void MakeDirectory(const std::string& remotePath) override;
    void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                  bool text) override;
    void Disconnect() override;
    void WatchCancel(std::function<bool()> cancelled) override {
        Cancelled_ = std::move(cancelled);
    }

private:
    struct Handle;
    std::string Url(const std::string& remotePath) const;
    void Perform(const std::string& what);

    Limits Limits_;
    std::function<bool()> Cancelled_;
    std::unique_ptr<Handle> Handle_;
    std::string Base_; // "ftp://host:port/"
    std::string LoginFolder_ = "/";
};

} // namespace picturon
