#pragma once

#include <map>
#include <optional>
#include <string>

namespace picturon {

// Where the FTP password of each gallery is kept, out of every settings text.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    virtual std::optional<std::string> Read(const std::string& galleryId) = 0;
    virtual void Write(const std::string& galleryId, const std::string& password) = 0;
    virtual void Delete(const std::string& galleryId) = 0;
    // From any thread, when the program is closing: a call waiting on the user (a keyring
    // asking for its own password) gives up at once, and so does every later call.
    virtual void Abandon() {}
};

// Passwords kept for the running session only.
class SessionPasswordStore : public PasswordStore {
public:
    std::optional<std::string> Read(const std::string& galleryId) override {
        const auto found = Passwords_.find(galleryId);
        return found == Passwords_.end() ? std::nullopt : std::optional(found->second);
    }
    void Write(const std::string& galleryId, const std::string& password) override {
        Passwords_[galleryId] = password;
    }
    void Delete(const std::string& galleryId) override { Passwords_.erase(galleryId); }

private:
    std::map<std::string, std::string> Passwords_;
};

} // namespace picturon
