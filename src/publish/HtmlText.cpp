/*
 * Turns gallery values into text ready to go into a page: the index file name of a language, a
 * colour value as "#RRGGBB", and escapes for each place a text can land. Every escaper is one pass
 * of Escaped with its own map from a character to its replacement. Because of that, each character
 * is replaced at most once and no replacement is escaped again.
 */
#include "HtmlText.h"

#include <cstdio>

namespace picturon {

namespace {

// The text with every character that replacement maps to a text replaced by it.
template <class Replacement> std::string Escaped(std::string_view text, Replacement replacement) {
    std::string escaped;
    // Leaves a little room beyond the input for the few characters that usually grow.
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        // A null result from the map means the character is kept as it is.
        if (const char* replaced = replacement(c))
            escaped += replaced;
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

std::string IndexFileName(int language) {
    return language == 2 ? "index2.html" : "index.html";
}

std::string HtmlColor(std::int32_t color) {
    // Negative values are system colours, which have no fixed value here.
    if (color < 0)
        return "#FFFFFF";
    // Red is the lowest byte and blue the third, and the top byte is ignored: 0x00FF8000 gives
    // "#0080FF". Seven characters and the terminator fit the buffer.
    const auto value = static_cast<std::uint32_t>(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", value & 0xFFu, (value >> 8) & 0xFFu,
                  (value >> 16) & 0xFFu);
    return text;
}

namespace {

const char* ScriptEscaped(char c) {
    switch (c) {
    case '\\':
        return "\\\\";
    case '\'':
        return "\\'";
    case '>':
        return "\\>";
    case '<':
        return "\\<";
    case '"':
        return "&#34;";
    default:
        return nullptr;
    }
}

} // namespace

std::string ScriptEscape(std::string_view text) {
    return Escaped(text, ScriptEscaped);
}

std::string ScriptLinkEscape(std::string_view text) {
    return Escaped(text, [](char c) -> const char* {
        // "&" and "%" are handled before the shared map, which never sees them.
        return c == '&' ? "&amp;" : c == '%' ? "%25" : ScriptEscaped(c);
    });
}

std::string ScriptBlockEscape(std::string_view text) {
    // Hex escapes are used instead of entities because a script element does not decode entities.
    // "\x3C" also keeps "</script" out of the text. Line breaks are escaped because a quoted
    // string cannot span lines.
    return Escaped(text, [](char c) -> const char* {
        switch (c) {
        case '\\':
            return "\\\\";
        case '\'':
            return "\\'";
        case '"':
            return "\\x22";
        case '<':
            return "\\x3C";
        case '>':
            return "\\x3E";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        default:
            return nullptr;
        }
    });
}

std::string HtmlEscape(std::string_view text) {
    return Escaped(text, [](char c) -> const char* {
        // Quotes are kept as they are, so this fits element content and not quoted attributes.
        return c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
    });
}

std::string HtmlTextEscape(std::string_view text) {
    return Escaped(text, [](char c) -> const char* {
        switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '"':
            return "&quot;";
        case '\'':
            return "&#39;";
        default:
            return nullptr;
        }
    });
}

} // namespace picturon
