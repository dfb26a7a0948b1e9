#pragma once

#include "StyledText.h"

#include <optional>
#include <string_view>

namespace picturon {

// Where a text was found in a longer one.
struct TextRange {
    std::size_t Start = 0;
    std::size_t Length = 0;
    bool operator==(const TextRange&) const = default;
};

// The small letter of a capital one (Latin, Greek, Cyrillic); any other character as it
// is. One UTF-16 unit in, one out, so positions stay where they are.
char16_t FoldCase(char16_t c);

// The first place at or after from where what stands in text, letter case ignored.
std::optional<std::size_t> FindIgnoringCase(std::u16string_view text, std::u16string_view what,
                                            std::size_t from);

// The place of what nearest to from, letter case ignored, going round the text's end:
// forward the first one at or after from, else the first of all; backward the last one
// that begins before from, else the last of all. None when what is nowhere or empty.
std::optional<std::size_t> FindAround(std::u16string_view text, std::u16string_view what,
                                      std::size_t from, bool backward);

// A topic's heading: pure blue (red 0, green 0, blue 255), bold and underlined, neither
// italic nor struck out.
bool IsHeadingStyle(const TextStyle& style);

// Where a click on a topic titled title puts the selection: on the first occurrence of
// the title in the same letter case that is a heading. Without such a heading, an empty
// selection at the last occurrence; without any occurrence, none.
struct TopicPlace {
    TextRange Selection;
    bool IsHeading = false;
};
std::optional<TopicPlace> FindTopicHeading(const StyledText& document, std::u16string_view title);

} // namespace picturon
