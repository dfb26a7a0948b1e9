#pragma once

#include "PasswordStore.h"
#include "UploadClient.h"

#include <memory>
#include <optional>
#include <string>

namespace picturon::cli {

// The upload's FTP client and the desktop's password store live in a module loaded on
// first use: libcurl and libsecret bring some forty libraries, and loading them made
// every command, adding one photo too, take twice as long to start. Raises Error naming
// the module when it cannot be loaded.
std::unique_ptr<UploadClient> NewModuleUploadClient(const UploadProtocol& protocol);

// The desktop's password store, its module loaded on the first request; a module that
// cannot be loaded fails the request as a store without a service does.
class ModulePasswordStore : public PasswordStore {
public:
    std::optional<std::string> Read(const std::string& galleryId) override;
    void Write(const std::string& galleryId, const std::string& password) override;
    void Delete(const std::string& galleryId) override;

private:
    PasswordStore& Store();
    std::unique_ptr<PasswordStore> Store_;
};

} // namespace picturon::cli
