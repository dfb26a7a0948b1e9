#pragma once

// What picturon-cli and its network module agree on: the module's file name and the
// functions it exports. Both are built from the same sources by the same compiler, so
// the objects they return are used directly.
namespace picturon {
class UploadClient;
struct UploadProtocol;
class PasswordStore;
} // namespace picturon

#define PICTURON_MODULE_EXPORT __attribute__((visibility("default")))

namespace picturon::cli {
inline constexpr const char* NetworkModuleFile = "picturon-cli-network.so";
inline constexpr const char* NewUploadClientSymbol = "picturon_new_upload_client";
inline constexpr const char* NewPasswordStoreSymbol = "picturon_new_password_store";
using NewUploadClientFunction = UploadClient* (*)(const UploadProtocol*);
using NewPasswordStoreFunction = PasswordStore* (*)();
} // namespace picturon::cli
