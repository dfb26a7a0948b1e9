#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

struct TextColor {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TextColor&) const = default;
};

// How characters look. Link is an index into the text's links, -1 for none.
struct TextStyle {
    std::optional<TextColor> Color; // none: the field's own text colour
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int HalfPoints = 0; // font size in half points; 0: the field's own
    int Link = -1;
    bool operator==(const TextStyle&) const = default;
};

enum class Alignment { Left, Centre, Right, Justify };

// How a paragraph is laid out; distances in twips (1/1440 inch), as rich text gives them.
struct ParagraphFormat {
    Alignment Align = Alignment::Left;
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstLineIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    bool operator==(const ParagraphFormat&) const = default;
};

// A stretch of characters [Start, Start + Length) in one style.
struct StyledRun {
    std::size_t Start = 0;
    std::size_t Length = 0;
    TextStyle Style;
};

// Text with character styles and paragraphs. Positions count UTF-16 code units, as the
// window's text field counts them: paragraphs are separated by ParagraphBreak, a line
// break inside a paragraph is LineBreak, and every character is one position there.
class StyledText {
public:
    static constexpr char16_t ParagraphBreak = u'\u2029';
    static constexpr char16_t LineBreak = u'\u2028';

    // Appends text in a style; a ParagraphBreak in it is not allowed (use EndParagraph).
    void Append(std::u16string_view text, const TextStyle& style);
    // Ends the current paragraph, which gets format, and starts the next one.
    void EndParagraph(const ParagraphFormat& format, const TextStyle& style);
    // The format of the last, still open paragraph.
    void SetLastParagraph(const ParagraphFormat& format) { Paragraphs_.back() = format; }
    int AddLink(std::u16string target);
    struct LinkedRange {
        std::size_t Start = 0;
        std::size_t Length = 0;
        int Link = -1;
    };
    // Gives each range's characters its link, splitting runs where needed; the ranges
    // are in text order and do not overlap.
    void SetLinks(const std::vector<LinkedRange>& ranges);

    const std::u16string& Text() const { return Text_; }
    const std::vector<StyledRun>& Runs() const { return Runs_; }
    // One format per paragraph: one more than there are paragraph breaks.
    const std::vector<ParagraphFormat>& Paragraphs() const { return Paragraphs_; }
    const std::u16string& Link(int index) const {
        return Links_.at(static_cast<std::size_t>(index));
    }
    // Whether every character of [start, start + length) has a style that passes; false
    // for an empty range or one that reaches past the end.
    bool Every(std::size_t start, std::size_t length,
               const std::function<bool(const TextStyle&)>& passes) const;
    bool Empty() const { return Text_.empty(); }

private:
    std::u16string Text_;
    std::vector<StyledRun> Runs_;
    std::vector<ParagraphFormat> Paragraphs_{ParagraphFormat{}};
    std::vector<std::u16string> Links_;
};

} // namespace picturon
