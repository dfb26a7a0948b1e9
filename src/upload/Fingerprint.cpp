/*
 * Computes SHA-256 digests through OpenSSL's EVP interface and renders them as lower-case hex, as
 * colon-separated upper-case hex, or as unpadded Base64 behind "SHA256:". DigestContext holds one
 * EVP context for one digest: construct it, Add bytes, then Finish. FingerprintMatches trims a
 * pinned text with WithoutPrefix and compares it against both renderings of the digest.
 */
#include "Fingerprint.h"

#include "AsciiText.h"
#include "Base64.h"
#include "Errors.h"

#include <array>
#include <fstream>
#include <memory>
#include <openssl/evp.h>

namespace picturon {

namespace {

struct DigestContext {
    EVP_MD_CTX* Context = EVP_MD_CTX_new();
    DigestContext() {
        // Throws when no context could be made or SHA-256 cannot be set up, so a constructed
        // DigestContext is always ready for Add.
        if (!Context || EVP_DigestInit_ex(Context, EVP_sha256(), nullptr) != 1)
            throw Error("SHA-256 is not available");
    }
    ~DigestContext() { EVP_MD_CTX_free(Context); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    void Add(const char* bytes, std::size_t size) { EVP_DigestUpdate(Context, bytes, size); }
    std::string Finish() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        EVP_DigestFinal_ex(Context, digest.data(), &size);
        return {reinterpret_cast<const char*>(digest.data()), size};
    }
};

// Two digits per byte, high nibble first, and the separator only between bytes: bytes 0xAB 0x01
// with ":" give "AB:01".
std::string Hex(std::string_view bytes, bool upper, const char* separator) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        if (!text.empty())
            text += separator;
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Trailing spaces and newlines go first. The text after the last "=" is kept when something
// follows it, so "sha256 Fingerprint=AB:CD" becomes "AB:CD". Base64 ending in "=" padding keeps it
// and only loses its leading spaces.
std::string WithoutPrefix(std::string_view text) {
    std::string trimmed(text);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\n'))
        trimmed.pop_back();
    const auto equals = trimmed.rfind('='), first = trimmed.find_first_not_of(' ');
    // "sha256 Fingerprint=AB:..." as openssl prints it; Base64 padding ends the text.
    if (equals != std::string::npos && equals + 1 < trimmed.size())
        trimmed.erase(0, equals + 1);
    else if (first != std::string::npos)
        trimmed.erase(0, first);
    // Then a leading "SHA256:" in any letter case is cut, as ssh-keygen prints it.
    if (ToLowerAscii(trimmed.substr(0, 7)) == "sha256:")
        trimmed.erase(0, 7);
    return trimmed;
}

} // namespace

std::string Sha256(std::string_view bytes) {
    DigestContext context;
    context.Add(bytes.data(), bytes.size());
    return context.Finish();
}

std::string Sha256OfFileHex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw EInOutError("Cannot open file \"" + file.string() + "\"");
    DigestContext context;
    std::array<char, 1 << 16> buffer{};
    // The last read is short and sets failbit, but its gcount bytes are still added; bad() then
    // tells a real read error apart from the end of the file.
    while (in) {
        in.read(buffer.data(), buffer.size());
        context.Add(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad())
        throw EInOutError("Cannot read file \"" + file.string() + "\"");
    return Hex(context.Finish(), false, "");
}

std::string HexOf(std::string_view bytes) {
    return Hex(bytes, false, "");
}

std::string CertificateFingerprint(std::string_view digest) {
    return Hex(digest, true, ":");
}

std::string HostKeyFingerprint(std::string_view digest) {
    std::string text = Base64Encode(digest);
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return "SHA256:" + text;
}

bool FingerprintMatches(std::string_view pinned, std::string_view digest) {
    if (digest.empty())
        return false;
    const std::string text = WithoutPrefix(pinned);
    std::string hex;
    for (const char c : ToLowerAscii(text))
        if (c != ':')
            hex += c;
    // Hex form: the pinned text lower-cased without colons must equal the digest's lower-case hex.
    // Base64 form: the text without trailing "=" must equal the unpadded Base64 exactly, since
    // Base64 is case-sensitive; substr(7) drops "SHA256:".
    if (hex == Hex(digest, false, ""))
        return true;
    std::string base64 = text;
    while (!base64.empty() && base64.back() == '=')
        base64.pop_back();
    return !base64.empty() && base64 == HostKeyFingerprint(digest).substr(7);
}

} // namespace picturon
