// The part of picturon-cli that talks to servers and to the desktop's password store,
// built as a module of its own and loaded by the commands that need it.
#include "NetworkModuleAbi.h"
#include "SecretServicePasswordStore.h"
#include "UploadClient.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// A keyring asking for its own password in a window nobody looks at would keep a script
// waiting for ever: the command waits for it this long (PICTURON_KEYRING_WAIT seconds).
std::chrono::seconds KeyringPatience() {
    if (const char* seconds = std::getenv("PICTURON_KEYRING_WAIT")) {
        char* end = nullptr;
        const long value = std::strtol(seconds, &end, 10);
        if (end != seconds && *end == '\0' && value > 0)
            return std::chrono::seconds(value);
    }
    return std::chrono::seconds(60);
}

} // namespace

extern "C" PICTURON_MODULE_EXPORT picturon::UploadClient*
picturon_new_upload_client(const picturon::UploadProtocol* protocol) {
    return picturon::NewUploadClient(*protocol).release();
}

extern "C" PICTURON_MODULE_EXPORT picturon::PasswordStore* picturon_new_password_store() {
    return new picturon::SecretServicePasswordStore(KeyringPatience());
}
