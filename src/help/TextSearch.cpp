/*
 * Case-blind and exact searches over UTF-16 text. FoldCase maps one unit to one unit, so
 * FindIgnoringCase compares unit by unit and reports positions in the text as given. FindAround
 * wraps that search round the end, and FindTopicHeading checks the text's runs to prefer an
 * occurrence in heading style.
 */
#include "TextSearch.h"

namespace picturon {

char16_t FoldCase(char16_t c) {
    const auto plus = [c](int offset) { return static_cast<char16_t>(c + offset); };
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? plus(0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1: À to Þ, not ×
        return plus(0x20);
    if (c >= 0x100 && c <= 0x17F) { // Latin Extended-A: pairs of capital and small
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        if (c == 0x178)
            return 0xFF;
        // Capitals are the even codes of the block, except in 0x139–0x148 and 0x179–0x17E, where
        // they are odd: 0x100 becomes 0x101, 0x139 becomes 0x13A, and 0x101 stays.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return (c % 2 == 1) == oddCapitals ? plus(1) : c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) // Greek
        return plus(0x20);
    if (c >= 0x410 && c <= 0x42F) // Cyrillic А to Я
        return plus(0x20);
    if (c >= 0x400 && c <= 0x40F) // Cyrillic Ѐ to Џ
        return plus(0x50);
    return c;
}

std::optional<std::size_t> FindIgnoringCase(std::u16string_view text, std::u16string_view what,
                                            std::size_t from) {
    if (what.empty() || what.size() > text.size())
        return std::nullopt;
    // A from past the end finds nothing, as the loop never runs.
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < what.size() && FoldCase(text[at + i]) == FoldCase(what[i]))
            ++i;
        if (i == what.size())
            return at;
    }
    return std::nullopt;
}

std::optional<std::size_t> FindAround(std::u16string_view text, std::u16string_view what,
                                      std::size_t from, bool backward) {
    if (!backward) {
        if (const auto at = FindIgnoringCase(text, what, from))
            return at;
        return FindIgnoringCase(text, what, 0);
    }
    std::optional<std::size_t> before, last;
    // Each search restarts one past the last hit, so overlapping hits count: for "aa" in "aaa"
    // from 2, the hits are 0 and 1, and the result is 1.
    for (auto at = FindIgnoringCase(text, what, 0); at;
         at = FindIgnoringCase(text, what, *at + 1)) {
        if (*at < from)
            before = at;
        last = at;
    }
    return before ? before : last;
}

bool IsHeadingStyle(const TextStyle& style) {
    // A style without a colour fails, as an empty optional never equals a colour; size and link
    // are not looked at.
    return style.Color == TextColor{0, 0, 255} && style.Bold && style.Underline && !style.Italic &&
           !style.Strike;
}

std::optional<TopicPlace> FindTopicHeading(const StyledText& document, std::u16string_view title) {
    if (title.empty())
        return std::nullopt;
    const std::u16string_view text = document.Text();
    std::optional<TopicPlace> place;
    // The case must match exactly, and the next search starts after the hit. Each hit that is not
    // a heading moves the fallback to it, so the last one is kept.
    for (std::size_t at = text.find(title); at != text.npos;
         at = text.find(title, at + title.size())) {
        if (document.Every(at, title.size(), IsHeadingStyle))
            return TopicPlace{{at, title.size()}, true};
        place = TopicPlace{{at, 0}, false};
    }
    return place;
}

} // namespace picturon
