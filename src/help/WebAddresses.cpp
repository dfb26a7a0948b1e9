/*
 * Finds address-like words in styled text and turns them into links. A scan cuts the text into
 * words, trims closing punctuation, and keeps each unlinked word that starts with a known prefix
 * or looks like a mail address. Links are registered only after the scan and applied in one
 * SetLinks call, with ranges in text order and never overlapping.
 */
#include "WebAddresses.h"

#include "AsciiText.h"

#include <array>
#include <vector>

namespace picturon {

namespace {

constexpr std::array<std::u16string_view, 5> Starts = {u"http://", u"https://", u"ftp://",
                                                       u"mailto:", u"www."};

bool IsWordCharacter(char16_t c) {
    return c > u' ' && c != StyledText::ParagraphBreak && c != StyledText::LineBreak &&
           c != u'\u00A0' && c != u'"' && c != u'<' && c != u'>';
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    // The prefixes are lower case; only the ASCII capitals of the text are folded to match them.
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// name@host.domain, with at least one dot after the "@" and something around both.
bool IsMailAddress(std::u16string_view word) {
    const auto at = word.find(u'@');
    if (at == 0 || at == std::u16string_view::npos || word.find(u'@', at + 1) != word.npos)
        return false;
    const auto dot = word.find(u'.', at + 2);
    return dot != word.npos && dot + 1 < word.size();
}

bool IsAddress(std::u16string_view word) {
    for (std::u16string_view start : Starts)
        if (StartsWithNoCase(word, start) && word.size() > start.size())
            return true;
    return IsMailAddress(word);
}

} // namespace

void MarkWebAddresses(StyledText& text) {
    std::vector<StyledText::LinkedRange> found;
    const std::u16string_view all = text.Text();
    for (std::size_t i = 0; i < all.size();) {
        if (!IsWordCharacter(all[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < all.size() && IsWordCharacter(all[end]))
            ++end;
        std::size_t last = end;
        // A word made only of punctuation trims to empty; Every then returns false, so it is
        // skipped.
        while (last > i && std::u16string_view(u".,;:!?)]}'").find(all[last - 1]) != all.npos)
            --last;
        const std::u16string_view word = all.substr(i, last - i);
        const bool unlinked =
            text.Every(i, word.size(), [](const TextStyle& style) { return style.Link < 0; });
        if (unlinked && IsAddress(word))
            found.push_back({i, word.size(), -1});
        // The trimmed punctuation is skipped along with the word.
        i = end;
    }
    for (auto& address : found)
        address.Link = text.AddLink(std::u16string(all.substr(address.Start, address.Length)));
    text.SetLinks(found);
}

std::string LinkTarget(std::string_view text) {
    if (EqualsIgnoreCase(text.substr(0, 4), "www."))
        return "http://" + std::string(text);
    if (text.find(':') == std::string_view::npos && text.find('@') != std::string_view::npos)
        return "mailto:" + std::string(text);
    return std::string(text);
}

} // namespace picturon
