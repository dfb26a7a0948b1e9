/*
 * Folds UTF-8 text for searching one character at a time: ASCII letters are lowered, two-byte
 * sequences from U+00C0 to U+017F map through the two letter tables or the ligature list, and
 * everything else is copied byte for byte.
 */
#include "SearchFold.h"

#include <cstdint>

namespace picturon {

namespace {

// The plain letter of U+00C0 to U+00FF and of U+0100 to U+017F; '*' where one letter
// does not do (ligatures, the sharp s) or the character is no letter.
constexpr std::string_view Latin1 =
    "aaaaaa*ceeeeiiiidnooooo*ouuuuyt*aaaaaa*ceeeeiiiidnooooo*ouuuuyty";
constexpr std::string_view LatinExtendedA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkk"
    "llllllllllnnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuu"
    "uwwyyyzzzzzzs";
// Both tables are indexed by code point minus the start of their block, so each must hold exactly
// one entry per code point.
static_assert(Latin1.size() == 0x40 && LatinExtendedA.size() == 0x80);

std::string_view Ligature(char32_t c) {
    switch (c) {
    case U'Æ':
    case U'æ':
        return "ae";
    case U'ß':
        return "ss";
    case U'Ĳ':
    case U'ĳ':
        return "ij";
    case U'Œ':
    case U'œ':
        return "oe";
    default:
        return {};
    }
}

} // namespace

std::string FoldForSearch(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            folded += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            ++i;
            continue;
        }
        // Two-byte sequences reach every letter folded here; the rest is copied.
        const bool twoBytes = (byte & 0xE0) == 0xC0 && i + 1 < utf8.size() &&
                              (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80;
        // A lead byte 110xxxxx followed by a continuation byte 10xxxxxx; e.g. C3 96 gives (0x03 <<
        // 6) | 0x16 = 0xD6, index 0x16 of the first table.
        if (twoBytes) {
            const char32_t c = static_cast<char32_t>(
                (byte & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            char plain = '*';
            if (c >= 0xC0 && c < 0x100)
                plain = Latin1[c - 0xC0];
            else if (c >= 0x100 && c < 0x180)
                plain = LatinExtendedA[c - 0x100];
            if (plain != '*') {
                folded += plain;
                i += 2;
                continue;
            }
            // A '*' entry tries the ligatures; a character that is neither keeps both bytes
            // unchanged.
            if (const std::string_view pair = Ligature(c); !pair.empty()) {
                folded += pair;
                i += 2;
                continue;
            }
            folded.append(utf8.substr(i, 2));
            i += 2;
            continue;
        }
        // Lead bytes of longer sequences, stray continuation bytes and a lead byte cut off at the
        // end pass through one byte at a time, so no byte is lost.
        folded += static_cast<char>(byte);
        ++i;
    }
    return folded;
}

} // namespace picturon
