/*
 * Joins a list of texts into one comma-separated text and splits it back; an item holding a blank,
 * control character, comma or quote is quoted, with each inner quote doubled. Parsing skips blanks
 * around items, stops at a zero byte, and reads an unquoted item up to the next blank or comma.
 */
#include "CommaText.h"

#include "AsciiText.h"

namespace picturon {

namespace {

// A zero byte does not force quotes, since the codes checked start at 1.
bool NeedsQuotes(std::string_view item) {
    for (char c : item) {
        const auto code = static_cast<unsigned char>(c);
        if ((code >= 1 && code <= 32) || c == '"' || c == ',')
            return true;
    }
    return false;
}

std::string Quoted(std::string_view item) {
    std::string result = "\"";
    for (char c : item) {
        if (c == '"')
            result += '"';
        result += c;
    }
    result += '"';
    return result;
}

// The zero byte is left out, so the zero that at() returns past the end stops every skip loop.
bool IsSkippable(char c) {
    return c != '\0' && IsBlankOrControl(c);
}

} // namespace

std::string ToCommaText(const std::vector<std::string>& items) {
    // A lone empty item is written as "" because an empty text reads back as no items at all.
    if (items.size() == 1 && items.front().empty())
        return "\"\"";
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            result += ',';
        result += NeedsQuotes(items[i]) ? Quoted(items[i]) : items[i];
    }
    return result;
}

std::vector<std::string> FromCommaText(std::string_view text) {
    // A zero byte ends the text.
    if (const auto zero = text.find('\0'); zero != std::string_view::npos)
        text = text.substr(0, zero);
    std::vector<std::string> items;
    std::size_t p = 0;
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    while (IsSkippable(at(p)))
        ++p;
    while (p < text.size()) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            while (p < text.size()) {
                if (text[p] == '"') {
                    if (at(p + 1) == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const std::size_t start = p;
            while (p < text.size() && !IsBlankOrControl(text[p]) && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (IsSkippable(at(p)))
            ++p;
        if (at(p) == ',') {
            // A comma that is the last character marks a trailing empty item: "a," reads as "a"
            // and "".
            if (p + 1 == text.size())
                items.emplace_back();
            do
                ++p;
            while (IsSkippable(at(p)));
        }
    }
    return items;
}

} // namespace picturon
