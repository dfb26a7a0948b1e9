#pragma once

#include "UploadClient.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace picturon {

// The connection to the server through libcurl, by any protocol of the table:
// one handle, so one control connection is kept for the whole upload; active FTP data
// connections unless passive is asked for.
class CurlUploadClient : public UploadClient {
public:
    struct Limits {
        long ConnectSeconds = 20;
        long ResponseSeconds = 60;
        // A transfer that moves no byte for this long has stalled: the connection is lost.
        long StallSeconds = 30;
    };
    // Whom the client trusts: the system's certificate authorities and the user's
    // ~/.ssh/known_hosts unless named here.
    struct Authorities {
        std::filesystem::path CaFile;
        std::filesystem::path KnownHosts;
    };

    CurlUploadClient() : CurlUploadClient(Limits{}) {}
    explicit CurlUploadClient(Limits limits, Authorities authorities = {});
    ~CurlUploadClient() override;
    CurlUploadClient(const CurlUploadClient&) = delete;
    CurlUploadClient& operator=(const CurlUploadClient&) = delete;

    using UploadClient::Connect;
    void Connect(const std::string& server, const std::string& user, const std::string& password,
                 bool passive, const ServerTrust& trust) override;
    void Reconnect() override;
    std::string LoginFolder() const override { return LoginFolder_; }
    void MakeDirectory(const std::string& remotePath) override;
    void RemoveDirectory(const std::string& remotePath) override;
    void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                  bool text) override;
    void SendBytes(const std::string& bytes, const std::string& remotePath) override;
    std::optional<std::string> ReadFile(const std::string& remotePath,
                                        std::size_t maxBytes) override;
    void Rename(const std::string& from, const std::string& to) override;
    void Delete(const std::string& remotePath) override;
    void Disconnect() override;
    void WatchCancel(std::function<bool()> cancelled) override {
        Cancelled_ = std::move(cancelled);
    }

private:
    struct Handle;
    struct Account {
        std::string Server, User, Password;
        bool Passive = false;
        ServerTrust Trust;
    };
    std::string Url(const std::string& remotePath) const;
    // Raises the error of a failed request unless its code is one of tolerated.
    int Perform(const std::string& what, std::initializer_list<int> tolerated = {});
    // Raises EUntrustedServer when the failed connect was the server's proof of identity.
    void CheckIdentity(const std::string& host) const;
    // Remote commands on their own, each failing the request when it fails.
    void Command(const std::vector<std::string>& commands, const std::string& what);
    void Send(std::FILE* file, bool text, const std::string& remotePath);
    bool HostKeyProof() const { return Account_.Trust.Protocol->Proof == ServerProof::HostKey; }
    bool SftpCommands() const {
        return std::string_view(Account_.Trust.Protocol->Scheme) == "sftp";
    }

    Limits Limits_;
    Authorities Authorities_;
    Account Account_;
    std::function<bool()> Cancelled_;
    std::unique_ptr<Handle> Handle_;
    std::string Base_; // "ftp://host:port/"
    std::string LoginFolder_ = "/";
};

} // namespace picturon
