/*
 * Loads the network module with dlopen when it is first needed, and hands out the upload clients
 * and password stores it builds. Symbol loads the module once per process and keeps the failure
 * message, so every later lookup raises that same error without loading again. The upload client
 * factory and ModulePasswordStore both go through Symbol. ModulePasswordStore creates its inner
 * store on the first Read, Write or Delete, and turns any loading error into EPasswordStoreError.
 */
#include "NetworkModule.h"

#include "Errors.h"
#include "NetworkModuleAbi.h"
#include "SecretServicePasswordStore.h"

#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace picturon::cli {

namespace fs = std::filesystem;

namespace {

// Beside the program in a build folder; in the library folder when installed. Only these
// two places are searched, never the working folder or a path from the environment:
// the module is code.
void* LoadModule() {
    const std::string module = std::string("the network module ") + NetworkModuleFile;
    std::error_code error;
    // The program's own path, read from /proc/self/exe, anchors the search; if it cannot be read,
    // nothing is searched.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        throw Error(module + " cannot be found: /proc/self/exe: " + error.message());
    const fs::path folder = program.parent_path();
    // The second place is the configured module folder, taken relative to the program's folder and
    // normalized.
    const fs::path places[] = {folder, (folder / PICTURON_CLI_MODULE_DIR).lexically_normal()};
    for (const fs::path& place : places) {
        const fs::path candidate = place / NetworkModuleFile;
        if (!fs::exists(candidate, error))
            continue;
        // Never unloaded: libsecret's GLib threads may outlive any one request.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            return handle;
        // A candidate that exists but fails to load ends the search with dlerror's reason; the
        // next place is not tried.
        const char* reason = dlerror();
        throw Error("the network module \"" + candidate.string() +
                    "\" cannot be loaded: " + (reason ? reason : "unknown error"));
    }
    throw Error(module + " is missing: it is neither in \"" + places[0].string() + "\" nor in \"" +
                places[1].string() + "\"");
}

void* Symbol(const char* name) {
    static std::once_flag once;
    static void* module = nullptr;
    static std::string problem;
    std::call_once(once, [] {
        try {
            module = LoadModule();
        } catch (const Error& e) {
            problem = e.what();
        }
    });
    if (!module)
        throw Error(problem);
    void* symbol = dlsym(module, name);
    // A module that loads but lacks the name raises an error that names the missing symbol.
    if (!symbol)
        throw Error(std::string("the network module ") + NetworkModuleFile + " lacks " + name +
                    ": it belongs to another version of picturon-cli");
    return symbol;
}

} // namespace

std::unique_ptr<UploadClient> NewModuleUploadClient(const UploadProtocol& protocol) {
    const auto make = reinterpret_cast<NewUploadClientFunction>(Symbol(NewUploadClientSymbol));
    return std::unique_ptr<UploadClient>(make(&protocol));
}

PasswordStore& ModulePasswordStore::Store() {
    // The store is made once and kept. A failed attempt leaves Store_ empty, so a later request
    // tries again, but Symbol still rethrows a remembered load failure.
    if (!Store_) {
        try {
            const auto make =
                reinterpret_cast<NewPasswordStoreFunction>(Symbol(NewPasswordStoreSymbol));
            Store_.reset(make());
        } catch (const Error& e) {
            throw EPasswordStoreError(e.what());
        }
    }
    return *Store_;
}

std::optional<std::string> ModulePasswordStore::Read(const std::string& galleryId) {
    return Store().Read(galleryId);
}

void ModulePasswordStore::Write(const std::string& galleryId, const std::string& password) {
    Store().Write(galleryId, password);
}

void ModulePasswordStore::Delete(const std::string& galleryId) {
    Store().Delete(galleryId);
}

} // namespace picturon::cli
