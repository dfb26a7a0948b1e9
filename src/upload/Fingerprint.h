#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace picturon {

// The SHA-256 digest of bytes, 32 raw bytes.
std::string Sha256(std::string_view bytes);
// Bytes in lower-case hex.
std::string HexOf(std::string_view bytes);
// The SHA-256 digest of a file's content in lower-case hex; raises EInOutError when the
// file cannot be read.
std::string Sha256OfFileHex(const std::filesystem::path& file);

// A certificate's digest as "openssl x509 -fingerprint -sha256" prints it: "AB:CD:...".
std::string CertificateFingerprint(std::string_view digest);
// A host key's digest as "ssh-keygen -lf" prints it: "SHA256:" and unpadded Base64.
std::string HostKeyFingerprint(std::string_view digest);

// Whether a fingerprint the user pinned names digest: hex with or without colons in any
// letter case, or Base64 with or without padding, each with or without the prefixes
// those tools print. Anything else matches nothing.
bool FingerprintMatches(std::string_view pinned, std::string_view digest);

} // namespace picturon
