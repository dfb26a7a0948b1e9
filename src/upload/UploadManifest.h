#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace picturon {

// What an upload put on the server: each file by its path below the remote folder, with
// its size and the SHA-256 of its local content (lower-case hex). The server keeps a copy
// in the remote folder, so another computer can go on from it; the gallery's local
// folder keeps one too, under the same name, that also records how far an upload that
// was cut off came.
inline constexpr const char* UploadManifestName = ".picturon-uploaded";

struct UploadedFile {
    std::uintmax_t Size = 0;
    std::string Hash;
    friend bool operator==(const UploadedFile&, const UploadedFile&) = default;
};
using UploadManifest = std::map<std::string, UploadedFile, std::less<>>;

std::string FormatUploadManifest(const UploadManifest& files);
// The files a manifest text lists. Lines that are not ours, and paths that are not names
// the gallery writes, are left out, so a crafted manifest never makes an upload remove
// any other file. Empty for a text that is no manifest.
UploadManifest ParseUploadManifest(std::string_view text);

// The local copy: the remote folder it describes, the digest of the server's manifest
// the upload started from (empty when the server held none) and what the server holds
// now as far as this computer knows.
struct LocalUploadRecord {
    std::string Site, Base;
    UploadManifest Files;
};
std::string FormatLocalUploadRecord(const LocalUploadRecord& record);
std::optional<LocalUploadRecord> ParseLocalUploadRecord(std::string_view text);

} // namespace picturon
