#pragma once

#include "Errors.h"
#include "UploadProtocols.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace picturon {

// A request the server or the connection failed: the message says what was being done
// and why; Reason is the why alone, for a report that names the file in its own way.
class ETransferFailed : public Error {
public:
    ETransferFailed(const std::string& action, std::string reason)
        : Error(action + ": " + reason), Reason(std::move(reason)) {}
    std::string Reason;
};

// Why a request failed, without what it was doing (a transfer's temporary file name, a
// server the caller names already); other errors whole.
inline std::string ReasonOf(const std::exception& e) {
    const auto* failed = dynamic_cast<const ETransferFailed*>(&e);
    return failed ? failed->Reason : e.what();
}

// The connection to the server broke down, timed out or stalled: files after this one
// would fail the same way.
class EConnectionLost : public ETransferFailed {
public:
    using ETransferFailed::ETransferFailed;
};

// The user cancelled while a request was under way.
class ETransferCancelled : public Error {
public:
    using Error::Error;
};

// FTP over TLS was asked for and the server offers no TLS: nothing was sent, the password
// neither.
class ENoTls : public ETransferFailed {
public:
    using ETransferFailed::ETransferFailed;
};

// The server could not prove who it is: its certificate is not trusted (or not the one
// accepted for the gallery), or its host key is unknown or has changed. Nothing was sent,
// the password neither.
class EUntrustedServer : public Error {
public:
    EUntrustedServer(const std::string& message, std::string fingerprint, bool hostKeyChanged)
        : Error(message), Fingerprint(std::move(fingerprint)), HostKeyChanged(hostKeyChanged) {}
    // As the gallery pins it; empty when the server showed none.
    std::string Fingerprint;
    // A host key other than the one known for the server: never to be accepted here.
    bool HostKeyChanged;
};

// How the connection is made and how the server proves who it is: FTP over TLS has its
// certificate checked against the system's authorities, SFTP its host key against
// known_hosts; a fingerprint the user accepted for the gallery stands in for either.
struct ServerTrust {
    const UploadProtocol* Protocol = &DefaultUploadProtocol();
    std::string CertificateFingerprint, HostKeyFingerprint;
};

// What the upload needs of a connection to the server; every failure raises an error.
class UploadClient {
public:
    virtual ~UploadClient() = default;
    // Connects and logs in. server is "host" or "host:port" (the protocol's port by default).
    virtual void Connect(const std::string& server, const std::string& user,
                         const std::string& password, bool passive, const ServerTrust& trust) = 0;
    void Connect(const std::string& server, const std::string& user, const std::string& password,
                 bool passive) {
        Connect(server, user, password, passive, {});
    }
    // Connects again as the last Connect did, after the connection was lost.
    virtual void Reconnect() = 0;
    // The folder the login put us in ("/" when the server did not say), absolute.
    virtual std::string LoginFolder() const = 0;
    // Creates the folder at an absolute remote path.
    virtual void MakeDirectory(const std::string& remotePath) = 0;
    // Removes an empty folder at an absolute remote path.
    virtual void RemoveDirectory(const std::string& remotePath) = 0;
    // Sends a file to an absolute remote path, replacing the remote file; text files go in
    // ASCII mode.
    virtual void SendFile(const std::filesystem::path& local, const std::string& remotePath,
                          bool text) = 0;
    // Sends bytes as a binary file.
    virtual void SendBytes(const std::string& bytes, const std::string& remotePath) = 0;
    // A remote file's content; none when it is not there or larger than maxBytes.
    virtual std::optional<std::string> ReadFile(const std::string& remotePath,
                                                std::size_t maxBytes) = 0;
    // Moves a file to its place, replacing the file there.
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    virtual void Delete(const std::string& remotePath) = 0;
    virtual void Disconnect() = 0;
    // Asked while a request is under way; true stops it with ETransferCancelled.
    virtual void WatchCancel(std::function<bool()> cancelled) = 0;
};

// The client that speaks protocol.
std::unique_ptr<UploadClient> NewUploadClient(const UploadProtocol& protocol);

} // namespace picturon
