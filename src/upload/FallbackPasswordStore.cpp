/*
 * Sends each password call to the protected store until one of its calls fails with telling on,
 * then to the in-memory session store for the rest of the run. Failed_ is the shared switch: once
 * it is set, the protected store is not tried again.
 */
#include "FallbackPasswordStore.h"

#include "Errors.h"

namespace picturon {

std::string PasswordsNotRemembered(const Translator& texts, const std::string& reason) {
    return texts.LangText("Messages", "FTP passwords cannot be remembered on this computer. A "
                                      "password you enter is kept until Picturon is closed.") +
           "\n\n" + texts.TranslateMessage(reason);
}

template <class Action> bool FallbackPasswordStore::TryProtected(Action action, bool tell) {
    if (Failed_)
        return false;
    try {
        action();
        return true;
    } catch (const Error& e) {
        // A password that could not be removed was not lost: nothing to tell yet.
        if (!tell)
            return false;
        // Set before the message so that later calls skip the protected store and the user is told
        // only once.
        Failed_ = true;
        Ask_.Inform(PasswordsNotRemembered(Texts_, e.what()), "");
        return false;
    }
}

std::optional<std::string> FallbackPasswordStore::Read(const std::string& galleryId) {
    std::optional<std::string> password;
    if (TryProtected([&] { password = Protected_.Read(galleryId); }, true))
        return password;
    return Session_.Read(galleryId);
}

void FallbackPasswordStore::Write(const std::string& galleryId, const std::string& password) {
    if (!TryProtected([&] { Protected_.Write(galleryId, password); }, true))
        Session_.Write(galleryId, password);
}

void FallbackPasswordStore::Delete(const std::string& galleryId) {
    // The session copy is cleared first; the protected removal is tried quietly, so its failure
    // neither sets Failed_ nor shows a message.
    Session_.Delete(galleryId);
    TryProtected([&] { Protected_.Delete(galleryId); }, false);
}

} // namespace picturon
