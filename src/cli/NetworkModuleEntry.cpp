// The part of picturon-cli that talks to servers and to the desktop's password store,
// built as a module of its own and loaded by the commands that need it.
#include "CurlFtpClient.h"
#include "NetworkModuleAbi.h"
#include "SecretServicePasswordStore.h"

extern "C" PICTURON_MODULE_EXPORT picturon::FtpClient* picturon_new_ftp_client() {
    return new picturon::CurlFtpClient;
}

extern "C" PICTURON_MODULE_EXPORT picturon::PasswordStore* picturon_new_password_store() {
    return new picturon::SecretServicePasswordStore;
}
