/*
 * Reads RTF bytes into StyledText. RtfParser walks the input one byte at a time and keeps a stack
 * of GroupState: each '{' copies the enclosing state and each '}' pops it, so formatting, font and
 * destination last only to the end of their group. Bytes above 0x7F and \' escapes are collected
 * in PendingBytes_. They are decoded with the code page of the current font, or of the document,
 * before anything else is emitted. Emit then routes all text by destination: into the document,
 * into the colour table, or into a field's instruction. A field's instruction becomes a link when
 * its group closes, and its \fldrslt group then carries that link in its style.
 */
#include "RtfReader.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileIO.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace picturon {

namespace {

// Where the text of a group goes.
enum class Destination {
    Text,             // the document
    FontTable,        // font numbers and their character sets
    ColorTable,       // the colours \cf refers to
    FieldInstruction, // the instruction of a field, read for its link
    Skip,             // pictures, headers, ignorable destinations, ...
};

// A group's inherited state; a nested group starts as a copy of its parent's.
struct GroupState {
    Destination Dest = Destination::Text;
    TextStyle Style;
    ParagraphFormat Paragraph;
    // -1 means no \f in effect; CodePage then uses DefaultFont_.
    int Font = -1;
    int UnicodeSkip = 1; // \uc: fallback characters after each \u
    bool Hidden = false;
    int Field = -1; // the field whose group this is in
};

// A \field met in the document; Link stays -1 unless its instruction yields a hyperlink address.
struct Field {
    std::u16string Instruction;
    int Link = -1;
};

// Groups whose content is not text of the document, even without \*.
constexpr std::array<std::string_view, 22> SkippedDestinations = {
    "author",    "buptim",    "comment",           "creatim",    "doccomm", "footer",  "footerf",
    "footerl",   "footerr",   "footnote",          "header",     "headerf", "headerl", "headerr",
    "info",      "listtable", "listoverridetable", "nonshppict", "object",  "pict",    "pn",
    "stylesheet"};

// Longest instruction and link kept; a field longer than this is no address.
constexpr std::size_t MaxInstruction = 4096;

// The address of a HYPERLINK instruction: HYPERLINK "address" with switches around it;
// none for other fields and for links to places inside the document (\l).
std::optional<std::u16string> HyperlinkAddress(std::u16string_view instruction) {
    std::size_t at = instruction.find_first_not_of(u" \t");
    // The match is case sensitive; an instruction that is blank or is another field kind gives
    // none.
    if (at == instruction.npos || instruction.substr(at, 9) != u"HYPERLINK")
        return std::nullopt;
    at += 9;
    while (at < instruction.size()) {
        at = instruction.find_first_not_of(u" \t", at);
        if (at == instruction.npos)
            break;
        if (instruction[at] == u'\\') { // a switch; those with an argument take the next word
            if (instruction.substr(at, 2) == u"\\l")
                return std::nullopt;
            // A switch with nothing after it ends the scan.
            at = instruction.find_first_of(u" \t", at);
            if (at == instruction.npos)
                break;
            at = instruction.find_first_not_of(u" \t", at);
            // Only a quoted word after a switch is passed over. When the closing quote is missing,
            // find gives npos, and npos + 1 wraps to 0.
            if (at != instruction.npos && instruction[at] == u'"')
                at = instruction.find(u'"', at + 1) + 1;
            if (at == 0)
                break;
            continue;
        }
        std::size_t end;
        // For HYPERLINK \t "_blank" "abc" the switch and its quoted argument are passed over and
        // "abc" is returned.
        if (instruction[at] == u'"') {
            ++at;
            end = instruction.find(u'"', at);
        } else {
            end = instruction.find_first_of(u" \t", at);
        }
        if (end == instruction.npos)
            end = instruction.size();
        // Empty quotes "" give no address.
        if (end == at)
            return std::nullopt;
        return std::u16string(instruction.substr(at, end - at));
    }
    return std::nullopt;
}

class RtfParser {
public:
    explicit RtfParser(std::string_view bytes) : In_(bytes) {}

    StyledText Parse() {
        if (In_.substr(0, 5) != "{\\rtf")
            Fail("is not rich text: it does not begin with \"{\\rtf\"");
        while (Pos_ < In_.size()) {
            const char c = In_[Pos_];
            if (c == '{') {
                ++Pos_;
                OpenGroup();
            } else if (c == '}') {
                ++Pos_;
                // The stack holds only the state pushed by the opening "{\rtf", so this '}' closes
                // the document.
                if (Stack_.size() == 1) { // the end of the document; what follows is not read
                    FlushBytes();
                    // The last paragraph has no \par to end it, so it takes its format here.
                    Text_.SetLastParagraph(State().Paragraph);
                    return std::move(Text_);
                }
                CloseGroup();
            } else if (c == '\\') {
                ++Pos_;
                ControlSequence();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                ++Pos_;
            } else {
                ++Pos_;
                if (c == '\t') {
                    TextCharacter(u'\t');
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    TextByte(c);
                } else {
                    TextCharacter(static_cast<char16_t>(c));
                }
            }
        }
        // The input ran out before the outermost group closed.
        Fail("ends inside a group: the file is incomplete");
    }

private:
    // The message names the byte offset where reading stopped, for example "(at byte 120)".
    [[noreturn]] void Fail(const std::string& problem) const {
        throw Error("The rich text " + problem + " (at byte " + std::to_string(Pos_) + ").");
    }

    GroupState& State() { return Stack_.back(); }

    // Pending bytes are decoded first, with the font of the group they were written in.
    void OpenGroup() {
        FlushBytes();
        if (Stack_.size() >= static_cast<std::size_t>(MaxRtfDepth))
            Fail("has groups nested deeper than " + std::to_string(MaxRtfDepth));
        Stack_.push_back(Stack_.empty() ? GroupState{} : Stack_.back());
        GroupStart_ = true;
        Ignorable_ = false;
        SkipFallback_ = 0;
    }

    void CloseGroup() {
        // Flushing before the pop decodes the bytes with this group's font rather than the
        // parent's.
        FlushBytes();
        SkipFallback_ = 0;
        const GroupState closed = Stack_.back();
        Stack_.pop_back();
        // Leaving the font table ends the font being defined.
        if (closed.Dest == Destination::FontTable)
            DefiningFont_ = -1;
        // A field's link is known once its instruction group has ended.
        if (closed.Dest == Destination::FieldInstruction &&
            State().Dest != Destination::FieldInstruction) {
            Field& field = Fields_[static_cast<std::size_t>(closed.Field)];
            if (const auto address = HyperlinkAddress(field.Instruction))
                field.Link = Text_.AddLink(*address);
        }
    }

    void ControlSequence() {
        if (Pos_ >= In_.size())
            Fail("ends inside a control word: the file is incomplete");
        const char c = In_[Pos_];
        // \'hh is one code-page byte, not a control word.
        if (c == '\'') {
            ++Pos_;
            HexByte();
            return;
        }
        if (!IsLetter(c)) {
            ++Pos_;
            ControlSymbol(c);
            return;
        }
        const std::size_t start = Pos_;
        while (Pos_ < In_.size() && IsLetter(In_[Pos_]))
            ++Pos_;
        const std::string_view word = In_.substr(start, Pos_ - start);
        if (word.size() > 32)
            Fail("has a control word longer than 32 letters");
        std::optional<int> parameter;
        if (Pos_ < In_.size() && (In_[Pos_] == '-' || IsDigit(In_[Pos_])))
            parameter = Number();
        // One space after a control word is its delimiter, not text.
        if (Pos_ < In_.size() && In_[Pos_] == ' ')
            ++Pos_;
        ControlWord(word, parameter);
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // More than 10 digits fail at the eleventh. Ten digits fit a long long, and the int check then
    // rejects values like 2147483648, while -2147483648 passes.
    int Number() {
        const bool negative = In_[Pos_] == '-';
        if (negative)
            ++Pos_;
        const std::size_t start = Pos_;
        long long value = 0;
        while (Pos_ < In_.size() && IsDigit(In_[Pos_])) {
            if (Pos_ - start == 10)
                Fail("has a number too long to be one");
            value = value * 10 + (In_[Pos_] - '0');
            ++Pos_;
        }
        if (negative)
            value = -value;
        if (value > 2147483647LL || value < -2147483648LL)
            Fail("has a number too large to be one");
        return static_cast<int>(value);
    }

    void HexByte() {
        if (Pos_ + 2 > In_.size())
            Fail("ends inside a \\' character: the file is incomplete");
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const char h = In_[Pos_ + static_cast<std::size_t>(i)];
            const int digit = IsDigit(h)               ? h - '0'
                              : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                              : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                                       : -1;
            if (digit < 0)
                Fail("has a \\' character without two hexadecimal digits");
            value = value * 16 + digit;
        }
        Pos_ += 2;
        if (TakeFallback())
            return;
        GroupStart_ = false;
        TextByte(static_cast<char>(value));
    }

    void ControlSymbol(char c) {
        // \* is noted before the fallback test and never counts as a fallback character.
        if (c == '*') { // the destination that follows may be skipped if not known
            Ignorable_ = true;
            return;
        }
        if (TakeFallback())
            return;
        GroupStart_ = false;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            TextCharacter(static_cast<char16_t>(c));
            break;
        case '~':
            TextCharacter(u'\u00A0');
            break;
        case '_':
            TextCharacter(u'\u2011');
            break;
        // A backslash before a line end means \par.
        case '\r':
        case '\n':
            Paragraph();
            break;
        default: // \- optional hyphen, \| \: index marks
            break;
        }
    }

    // A character of a \u fallback is passed over; true when c was one.
    bool TakeFallback() {
        if (SkipFallback_ == 0)
            return false;
        --SkipFallback_;
        return true;
    }

    void ControlWord(std::string_view word, std::optional<int> parameter) {
        const bool atGroupStart = GroupStart_;
        const bool ignorable = Ignorable_;
        GroupStart_ = false;
        Ignorable_ = false;
        // The \bin data is skipped before the fallback test, so its bytes are never read as text
        // or counted. The count must fit in what is left of the input.
        if (word == "bin") { // raw bytes follow, whatever the destination
            const int count = parameter.value_or(0);
            if (count < 0 || static_cast<std::size_t>(count) > In_.size() - Pos_)
                Fail("has binary data longer than the file");
            Pos_ += static_cast<std::size_t>(count);
            return;
        }
        if (TakeFallback())
            return;
        // Formatting may change the font, so bytes collected under the old one are decoded first.
        FlushBytes();
        GroupState& state = State();
        // Destinations are named only by the first word of a group, and never inside a skipped
        // group.
        if (atGroupStart && state.Dest != Destination::Skip && StartDestination(word, ignorable))
            return;
        switch (state.Dest) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            FontTableWord(word, parameter);
            return;
        case Destination::ColorTable:
            ColorTableWord(word, parameter);
            return;
        case Destination::Text:
        case Destination::FieldInstruction:
            break;
        }
        // Field instructions take formatting words too. Control words matched by none of these are
        // ignored.
        if (Header(word, parameter) || CharacterFormat(word, parameter) ||
            ParagraphFormatWord(word, parameter))
            return;
        SpecialCharacter(word, parameter);
    }

    // A control word at the start of a group that names where its text goes; true when
    // it was one.
    bool StartDestination(std::string_view word, bool ignorable) {
        GroupState& state = State();
        if (word == "fonttbl") {
            state.Dest = Destination::FontTable;
        } else if (word == "colortbl") {
            state.Dest = Destination::ColorTable;
            // A new colour table replaces any earlier one.
            Colors_.clear();
            ColorPending_ = false;
            Color_ = {};
        } else if (word == "field") {
            // The field keeps the Text destination; its index passes to nested groups through the
            // copied state.
            Fields_.push_back({});
            state.Field = static_cast<int>(Fields_.size() - 1);
        } else if (word == "fldinst" && state.Field >= 0) {
            state.Dest = Destination::FieldInstruction;
        } else if (word == "fldrslt" && state.Field >= 0) {
            // The instruction group closes before the result group opens, so the link is already
            // known here.
            const int link = Fields_[static_cast<std::size_t>(state.Field)].Link;
            if (link >= 0)
                state.Style.Link = link;
        } else if (ignorable || std::find(SkippedDestinations.begin(), SkippedDestinations.end(),
                                          word) != SkippedDestinations.end()) {
            state.Dest = Destination::Skip;
        } else {
            // For example "{\b ...}": \b names no destination and is read as formatting.
            return false;
        }
        return true;
    }

    void FontTableWord(std::string_view word, std::optional<int> parameter) {
        // \fN chooses which font the following \fcharset and \cpg describe; whichever of those
        // comes last sets its code page.
        if (word == "f") {
            DefiningFont_ = parameter.value_or(0);
        } else if (DefiningFont_ >= 0 && word == "fcharset") {
            // A negative code page counts as unknown, and CodePage() then uses the document's code
            // page.
            FontCodePages_[DefiningFont_] = CodePageOfCharset(parameter.value_or(0), -1);
        } else if (DefiningFont_ >= 0 && word == "cpg") {
            FontCodePages_[DefiningFont_] = parameter.value_or(0);
        }
    }

    void ColorTableWord(std::string_view word, std::optional<int> parameter) {
        // Components are clamped: \red300 gives 255.
        const auto component = static_cast<std::uint8_t>(std::clamp(parameter.value_or(0), 0, 255));
        if (word == "red")
            Color_.R = component;
        else if (word == "green")
            Color_.G = component;
        else if (word == "blue")
            Color_.B = component;
        else
            return;
        // Marks the entry as defined; the ';' handled in Emit closes it. An entry closed without
        // components stays nullopt, the default colour.
        ColorPending_ = true;
    }

    bool Header(std::string_view word, std::optional<int> parameter) {
        // \ansicpg without a number means 1252.
        if (word == "ansicpg")
            AnsiCodePage_ = parameter.value_or(1252);
        else if (word == "ansi")
            AnsiCodePage_ = 1252;
        else if (word == "mac")
            AnsiCodePage_ = 10000;
        else if (word == "pc")
            AnsiCodePage_ = 437;
        else if (word == "pca")
            AnsiCodePage_ = 850;
        else if (word == "deff")
            DefaultFont_ = parameter.value_or(0);
        else if (word == "uc")
            State().UnicodeSkip = std::max(0, parameter.value_or(1));
        else
            return false;
        return true;
    }

    bool CharacterFormat(std::string_view word, std::optional<int> parameter) {
        GroupState& state = State();
        TextStyle& style = state.Style;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = parameter.value_or(1) != 0;
        // \plain keeps the link, so a field result keeps its link after its formatting is reset.
        if (word == "plain") {
            const int link = style.Link;
            style = TextStyle{};
            style.Link = link;
            state.Font = -1;
            state.Hidden = false;
        } else if (word == "b") {
            style.Bold = on;
        } else if (word == "i") {
            style.Italic = on;
        } else if (word == "ulnone") {
            style.Underline = false;
        } else if (word.starts_with("ul") && word != "ulc") {
            // \ul and its kinds: \uld dotted, \uldb double, \ulw words only, \ulwave, ...
            style.Underline = on;
        } else if (word == "strike" || word == "striked") {
            style.Strike = on;
        } else if (word == "cf") {
            const int index = parameter.value_or(0);
            // \cf0 and any index the table lacks give the default colour.
            style.Color = index > 0 && static_cast<std::size_t>(index) < Colors_.size()
                              ? Colors_[static_cast<std::size_t>(index)]
                              : std::nullopt;
        } else if (word == "fs") {
            // \fs counts half-points: the default 24 is 12 pt.
            style.HalfPoints = std::clamp(parameter.value_or(24), 0, 3276);
        } else if (word == "f") {
            state.Font = parameter.value_or(0);
        } else if (word == "v") {
            state.Hidden = on;
        } else {
            return false;
        }
        return true;
    }

    bool ParagraphFormatWord(std::string_view word, std::optional<int> parameter) {
        ParagraphFormat& format = State().Paragraph;
        // Values are twips, 1440 to the inch.
        const int value = std::clamp(parameter.value_or(0), -31680, 31680); // 22 inches
        if (word == "pard")
            format = ParagraphFormat{};
        else if (word == "ql")
            format.Align = Alignment::Left;
        else if (word == "qc")
            format.Align = Alignment::Centre;
        else if (word == "qr")
            format.Align = Alignment::Right;
        else if (word == "qj")
            format.Align = Alignment::Justify;
        else if (word == "li")
            format.LeftIndent = value;
        else if (word == "ri")
            format.RightIndent = value;
        else if (word == "fi")
            format.FirstLineIndent = value;
        else if (word == "sb")
            format.SpaceBefore = std::max(0, value);
        else if (word == "sa")
            format.SpaceAfter = std::max(0, value);
        else
            return false;
        return true;
    }

    void SpecialCharacter(std::string_view word, std::optional<int> parameter) {
        static const std::map<std::string_view, char16_t> characters = {
            {"tab", u'\t'},
            {"cell", u'\t'},
            {"emdash", u'\u2014'},
            {"endash", u'\u2013'},
            {"emspace", u'\u2003'},
            {"enspace", u'\u2002'},
            {"qmspace", u'\u2005'},
            {"bullet", u'\u2022'},
            {"lquote", u'\u2018'},
            {"rquote", u'\u2019'},
            {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'},
            {"line", StyledText::LineBreak}};
        // Table rows, sections and pages each end a paragraph; a cell ends at a tab.
        if (word == "par" || word == "row" || word == "sect" || word == "page") {
            Paragraph();
        } else if (word == "u") {
            const int value = parameter.value_or(0);
            if (value < -32768 || value > 65535)
                Fail("has a Unicode character \\u" + std::to_string(value) +
                     " outside the range -32768 to 65535");
            Unicode(static_cast<char16_t>(value < 0 ? value + 65536 : value));
            // Set after the character, so the fallback that follows it is passed over.
            SkipFallback_ = State().UnicodeSkip;
        } else if (const auto found = characters.find(word); found != characters.end()) {
            TextCharacter(found->second);
        }
    }

    // A character given by \u: a pair of surrogates makes one character.
    void Unicode(char16_t unit) {
        // A low surrogate that follows a pending high one goes out with it as one pair.
        if (unit >= 0xDC00 && unit <= 0xDFFF && HighSurrogate_) {
            const char16_t pair[2] = {*HighSurrogate_, unit};
            HighSurrogate_.reset();
            Emit(std::u16string_view(pair, 2));
            return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            HighSurrogate_ = unit;
            return;
        }
        TextCharacter(unit);
    }

    void TextByte(char byte) {
        if (TakeFallback())
            return;
        GroupStart_ = false;
        // Bytes in a skipped destination are dropped without being decoded.
        if (State().Dest != Destination::Skip) // a picture's data is passed over quickly
            PendingBytes_ += byte;
    }

    void TextCharacter(char16_t c) {
        if (TakeFallback())
            return;
        GroupStart_ = false;
        if (State().Dest == Destination::Skip)
            return;
        // Flushing first keeps earlier code-page bytes ahead of this character.
        FlushBytes();
        // A paragraph break ends the paragraph through Paragraph(), so it takes the group's
        // paragraph format.
        if (c == StyledText::ParagraphBreak) {
            Paragraph();
            return;
        }
        Emit(std::u16string_view(&c, 1));
    }

    // Takes the group's font, else \deff; an unlisted font or one with an unknown code page falls
    // back to AnsiCodePage_.
    int CodePage() {
        const GroupState& state = State();
        const int font = state.Font >= 0 ? state.Font : DefaultFont_;
        const auto found = FontCodePages_.find(font);
        return found == FontCodePages_.end() || found->second < 0 ? AnsiCodePage_ : found->second;
    }

    void FlushBytes() {
        if (PendingBytes_.empty())
            return;
        // All pending bytes are decoded together, so a multibyte code page sees whole sequences.
        const std::u16string text = DecodeCodePage(PendingBytes_, CodePage());
        PendingBytes_.clear();
        Emit(text);
    }

    // Text for the current destination; characters the text field keeps for itself
    // (NUL and other controls, object and frame marks) become U+FFFD.
    void Emit(std::u16string_view text) {
        std::u16string clean;
        // A high surrogate waiting when other text arrives becomes U+FFFD.
        if (HighSurrogate_) { // a high surrogate that no low one followed
            clean += u'\uFFFD';
            HighSurrogate_.reset();
        }
        for (char16_t c : text) {
            const bool control = c < 0x20 && c != u'\t';
            clean += control || c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1 ? u'\uFFFD' : c;
        }
        GroupState& state = State();
        if (state.Dest == Destination::ColorTable) {
            // In the colour table only ';' counts: it closes the colour being defined.
            if (clean.find(u';') != clean.npos) {
                Colors_.push_back(ColorPending_ ? std::optional<TextColor>(Color_) : std::nullopt);
                ColorPending_ = false;
                Color_ = {};
            }
        } else if (state.Dest == Destination::FieldInstruction) {
            Field& field = Fields_[static_cast<std::size_t>(state.Field)];
            // Instruction text beyond MaxInstruction characters is dropped.
            if (field.Instruction.size() < MaxInstruction)
                field.Instruction += clean.substr(0, MaxInstruction - field.Instruction.size());
        } else if (state.Dest == Destination::Text && !state.Hidden) {
            Text_.Append(clean, state.Style);
        }
    }

    void Paragraph() {
        FlushBytes();
        const GroupState& state = State();
        if (state.Dest == Destination::Text && !state.Hidden)
            Text_.EndParagraph(state.Paragraph, state.Style);
    }

    // The whole input; parsing keeps views into it, so it must outlive the parser.
    std::string_view In_;
    std::size_t Pos_ = 0;
    std::vector<GroupState> Stack_;
    // True from a '{' until its first content or control word.
    bool GroupStart_ = false;
    bool Ignorable_ = false;
    int SkipFallback_ = 0;
    std::optional<char16_t> HighSurrogate_;
    std::string PendingBytes_;
    int AnsiCodePage_ = 1252;
    int DefaultFont_ = 0;
    // The font number being defined in the font table; -1 outside it.
    int DefiningFont_ = -1;
    // Font number to code page; -1 means the charset was not recognised.
    std::map<int, int> FontCodePages_;
    // The colours of the table in the order listed; \cfN takes entry N.
    std::vector<std::optional<TextColor>> Colors_;
    TextColor Color_;
    bool ColorPending_ = false;
    // The fields in order of their \field; GroupState::Field indexes them.
    std::vector<Field> Fields_;
    StyledText Text_;
};

} // namespace

StyledText ReadRtf(std::string_view bytes) {
    return RtfParser(bytes).Parse();
}

StyledText ReadRtfFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload lets a file that cannot be measured go on to ReadWholeFile.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > MaxRtfFileSize)
        throw Error("\"" + path.string() + "\" is too large for a rich text document (" +
                    std::to_string(size >> 20) + " MB).");
    const std::string bytes = ReadWholeFile(path);
    try {
        return ReadRtf(bytes);
    } catch (const Error& e) {
        // Parse errors are raised again with the file's path in front.
        throw Error("\"" + path.string() + "\": " + e.what());
    }
}

} // namespace picturon
