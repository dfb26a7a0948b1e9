/*
 * Converts stored text bytes: it checks and decodes UTF-8, turns it into UTF-16, and reads
 * non-UTF-8 files as Windows-1252. DecodeUtf8At is the single decoder behind both IsValidUtf8 and
 * Utf8ToUtf16. AppendUtf8 encodes each converted Windows-1252 byte, and TextFromLegacyFile chooses
 * between keeping the bytes and converting them.
 */
#include "TextEncoding.h"

#include <cstdint>

namespace picturon {

namespace {

// Code points of bytes 0x80 to 0x9F; unassigned bytes keep their own value, as
// Windows maps them.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes, so it covers code points below 0x10000 only; the callers here pass a
// byte value or a char16_t table entry.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point of the UTF-8 sequence at bytes[at] and its length; a length of 0 for
// a sequence that is not valid (overlong, surrogate, cut off, beyond U+10FFFF).
std::size_t DecodeUtf8At(std::string_view bytes, std::size_t at, std::uint32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length;
    // Lead bytes 0xC0 and 0xC1 could only start an overlong two-byte form, and 0xF5 and above only
    // values beyond U+10FFFF, so they fall through to the invalid case.
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for C3 A9 the lead gives 0x03, then (0x03 << 6) |
        // 0x29 = 0xE9.
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::uint32_t code;
    for (std::size_t i = 0, length; i < bytes.size(); i += length)
        if ((length = DecodeUtf8At(bytes, i, code)) == 0)
            return false;
    return true;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::uint32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = DecodeUtf8At(bytes, i, code);
        // An invalid sequence advances by one byte, so each bad byte becomes one U+FFFD and
        // decoding resumes at the next byte.
        if (length == 0) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Above U+FFFF a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, which splits
        // into 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte <= 0x9F)
            AppendUtf8(out, HighControls[byte - 0x80]);
        else
            AppendUtf8(out, byte);
    }
    return out;
}

std::string TextFromLegacyFile(std::string_view bytes) {
    if (IsValidUtf8(bytes)) {
        // The byte-order mark is itself valid UTF-8, so it is removed only after the check has
        // passed.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return Windows1252ToUtf8(bytes);
}

} // namespace picturon
