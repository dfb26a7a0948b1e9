#include "HtmlText.h"

#include <cstdio>

namespace picturon {

std::string IndexFileName(int language) {
    return language == 2 ? "index2.html" : "index.html";
}

std::string HtmlColor(std::int32_t color) {
    if (color < 0)
        return "#FFFFFF";
    const auto value = static_cast<std::uint32_t>(color);
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", value & 0xFFu, (value >> 8) & 0xFFu,
                  (value >> 16) & 0xFFu);
    return text;
}

std::string ScriptEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\'':
            escaped += "\\'";
            break;
        case '>':
            escaped += "\\>";
            break;
        case '<':
            escaped += "\\<";
            break;
        case '"':
            escaped += "&#34;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string ScriptBlockEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\'':
            escaped += "\\'";
            break;
        case '"':
            escaped += "\\x22";
            break;
        case '<':
            escaped += "\\x3C";
            break;
        case '>':
            escaped += "\\x3E";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace picturon
