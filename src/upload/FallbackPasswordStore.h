#pragma once

#include "PasswordStore.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <optional>
#include <string>

namespace picturon {

// What the user is told once when passwords can no longer go to the keyring, with why.
std::string PasswordsNotRemembered(const Translator& texts, const std::string& reason);

// The password store the program uses: the protected store while it answers; after its
// first failure the passwords live in memory until the program ends, and the user is
// told once that they cannot be remembered. A password is never put anywhere else.
class FallbackPasswordStore : public PasswordStore {
public:
    FallbackPasswordStore(PasswordStore& protectedStore, Prompter& ask, const Translator& texts)
        : Protected_(protectedStore), Ask_(ask), Texts_(texts) {}

    std::optional<std::string> Read(const std::string& galleryId) override;
    void Write(const std::string& galleryId, const std::string& password) override;
    void Delete(const std::string& galleryId) override;

    bool Remembers() const { return !Failed_; }

private:
    template <class Action> bool TryProtected(Action action, bool tell);

    PasswordStore& Protected_;
    Prompter& Ask_;
    const Translator& Texts_;
    SessionPasswordStore Session_;
    bool Failed_ = false;
};

} // namespace picturon
