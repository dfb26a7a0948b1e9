#pragma once

#include "Errors.h"
#include "PasswordStore.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace picturon {

// The desktop's password store did not answer or refused the request. The message says so
// in plain words, for the user.
class EPasswordStoreError : public Error {
public:
    using Error::Error;
};

// FTP passwords in the desktop's Secret Service (GNOME Keyring, KeePassXC, KWallet), one
// item per gallery. Every call raises EPasswordStoreError when the service fails. The
// service is the one on the session bus under SECRET_SERVICE_BUS_NAME, by default
// "org.freedesktop.secrets".
//
// A call may wait a long time: a locked keyring asks the user for its password in a window
// of its own, and the call returns once that is answered. Call it off the interface
// thread. Abandon may come from any other thread.
class SecretServicePasswordStore : public PasswordStore {
public:
    // patience: how long one call may wait before it gives up; none: as long as it takes.
    explicit SecretServicePasswordStore(
        std::optional<std::chrono::milliseconds> patience = std::nullopt);
    ~SecretServicePasswordStore() override;
    SecretServicePasswordStore(const SecretServicePasswordStore&) = delete;
    SecretServicePasswordStore& operator=(const SecretServicePasswordStore&) = delete;

    std::optional<std::string> Read(const std::string& galleryId) override;
    // An empty password removes the item: there is nothing to protect.
    void Write(const std::string& galleryId, const std::string& password) override;
    void Delete(const std::string& galleryId) override;
    void Abandon() override;

private:
    struct Connection;
    struct Call;
    // Runs work against the service and waits for its end, or until the store is abandoned
    // or the patience has run out.
    std::optional<std::string>
    Wait(std::function<std::optional<std::string>(Connection& connection)> work);

    std::shared_ptr<Connection> Connection_;
    const std::optional<std::chrono::milliseconds> Patience_;
    std::mutex Mutex_;              // guards the two below, which Abandon reaches
    std::shared_ptr<Call> Waiting_; // the call under way
    bool Abandoned_ = false;
};

} // namespace picturon
