/*
 * Encodes and decodes standard Base64 in 24-bit groups: three bytes become four six-bit alphabet
 * indices, and decoding reverses this, taking the byte count of the last group from its padding.
 */
#include "Base64.h"

#include <cstdint>

namespace picturon {

namespace {

constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    const auto position = Alphabet.find(c);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

} // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            text += k <= n ? Alphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

std::string Base64Decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i + 4 <= text.size(); i += 4) {
        std::uint32_t group = 0;
        std::size_t count = 3;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // "=" counts only in the third or fourth place, and an "=" at place k leaves k - 1
            // bytes: "TQ==" yields one byte and "TWE=" two.
            if (c == '=' && k >= 2) {
                count = std::min(count, k - 1);
                group <<= 6;
                continue;
            }
            const int value = ValueOf(c);
            if (value < 0)
                return bytes;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        for (std::size_t k = 0; k < count; ++k)
            bytes += static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
        // A padded group ends the text; anything after it is not read.
        if (count < 3)
            break;
    }
    return bytes;
}

} // namespace picturon
