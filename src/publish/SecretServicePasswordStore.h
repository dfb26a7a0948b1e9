#pragma once

#include "Errors.h"
#include "PasswordStore.h"

#include <memory>
#include <optional>
#include <string>

namespace picturon {

// The desktop's password store did not answer or refused the request.
class EPasswordStoreError : public Error {
public:
    using Error::Error;
};

// FTP passwords in the desktop's Secret Service (GNOME Keyring, KeePassXC, KWallet), one
// item per gallery. Every call raises EPasswordStoreError when the service fails. The
// service is the one on the session bus under SECRET_SERVICE_BUS_NAME, by default
// "org.freedesktop.secrets".
class SecretServicePasswordStore : public PasswordStore {
public:
    SecretServicePasswordStore();
    ~SecretServicePasswordStore() override;
    SecretServicePasswordStore(const SecretServicePasswordStore&) = delete;
    SecretServicePasswordStore& operator=(const SecretServicePasswordStore&) = delete;

    std::optional<std::string> Read(const std::string& galleryId) override;
    // An empty password removes the item: there is nothing to protect.
    void Write(const std::string& galleryId, const std::string& password) override;
    void Delete(const std::string& galleryId) override;

private:
    struct Connection;
    Connection& Open();

    std::unique_ptr<Connection> Connection_;
};

} // namespace picturon
