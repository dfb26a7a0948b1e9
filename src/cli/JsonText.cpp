/*
 * Turns text into a JSON string literal. Bytes that are not valid UTF-8 are first re-encoded as
 * Windows-1252, then quotes, backslashes and control characters are escaped.
 */
#include "JsonText.h"

#include "TextEncoding.h"

#include <cstdio>

namespace picturon::cli {

std::string JsonString(std::string_view raw) {
    // JSON is UTF-8: other bytes (an old database's Windows texts) are read as Windows-1252.
    const std::string text = IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
    std::string json = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

} // namespace picturon::cli
