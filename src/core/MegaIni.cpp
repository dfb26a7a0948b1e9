/*
 * Keeps an INI-style settings text in memory as a vector of lines. It is loaded from FileName_ at
 * construction when that file exists, and each write, key deletion or section erase rewrites the
 * whole file at once. A section is found by comparing its header line ignoring case; a key is
 * matched exactly, and only up to the next header. Integers may be written in decimal or in hex
 * with a "$" or "0x" prefix; lists are stored as comma text; binary data is stored as text with 6
 * bits per character. ReadEncoded leaves its decoded bytes in Buffer_ for the caller.
 */
#include "MegaIni.h"

#include "AsciiText.h"
#include "Colors.h"
#include "CommaText.h"
#include "Errors.h"
#include "FileIO.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace picturon {

namespace {

// Indexed by the bool, so WriteBool stores "0" or "1". ReadBool reads the value as an integer, so
// any nonzero integer counts as true.
constexpr std::string_view BoolTexts[2] = {"0", "1"};
// 64 symbols, so each character carries 6 bits; a character's position in this text is its value.
constexpr std::string_view BinaryTextAlphabet =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/";

// Returns -1 for a character outside the alphabet, which ends DecodeBinaryText.
int BinaryTextValue(char c) {
    const auto position = BinaryTextAlphabet.find(c);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// For example, "Main" gives "[Main]". This is the exact line IndexOfSection looks for and
// WriteString appends.
std::string SectionHeader(std::string_view section) {
    std::string header;
    header.reserve(section.size() + 2);
    header += '[';
    header += section;
    header += ']';
    return header;
}

} // namespace

// Result is written only on success. A sign may come first, then "$" or "0x" for hex. No blanks
// are allowed, and a sign or prefix without digits ("", "-", "$") fails. Hex takes at most 8
// digits as a 32-bit pattern, so "$FFFFFFFF" gives -1, and "-$1" computes 0u - 1 = 0xFFFFFFFF,
// which also gives -1.
bool ParseInteger(std::string_view s, std::int32_t& result) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool hex = false;
    if (!s.empty() && s.front() == '$') {
        hex = true;
        s.remove_prefix(1);
    } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        hex = true;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    if (hex) {
        if (s.size() > 8)
            return false;
        std::uint32_t pattern = 0;
        for (char c : s) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                return false;
            pattern = pattern * 16 + static_cast<std::uint32_t>(digit);
        }
        const auto value = static_cast<std::int32_t>(pattern);
        result = negative ? static_cast<std::int32_t>(0u - pattern) : value;
        return true;
    }
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Stops at 2^31: the int64 cannot overflow however many digits follow, and "-2147483648"
        // still fits once it is negated.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return false;
    }
    if (negative)
        value = -value;
    // Catches "2147483648", which passed the cap only because a minus sign might have made it
    // valid.
    if (value > std::numeric_limits<std::int32_t>::max())
        return false;
    result = static_cast<std::int32_t>(value);
    return true;
}

// Blanks around the brackets are allowed, and "[]" counts as a section line.
bool IsSectionLine(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

std::string KeyOfLine(std::string_view line) {
    // Splits at the first '=', so a value may itself contain '='. A line without '=' gives an
    // empty key and an empty value.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return std::string(TrimBlanks(line.substr(0, equals)));
}

std::string ValueOfLine(std::string_view line) {
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    return std::string(TrimBlanks(line.substr(equals + 1)));
}

// CR, LF and CRLF each end a line, so CR CR ends two. A final break adds no empty last line:
// "a\r\nb\n" gives {"a", "b"}, while "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> SplitStoredLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

TMegaIni::TMegaIni(std::filesystem::path fileName) : FileName_(std::move(fileName)) {
    std::error_code error;
    // An empty name, or one whose existence cannot be checked (the error is ignored through
    // error_code), leaves Lines_ empty.
    if (!FileName_.empty() && std::filesystem::exists(FileName_, error))
        LoadFromFile(FileName_);
}

void TMegaIni::LoadFromFile(const std::filesystem::path& path) {
    if (path.empty())
        return;
    Lines_ = SplitStoredLines(ReadWholeFile(path));
}

// Appends to the stream without clearing it, ending every line with CRLF, the last one included.
void TMegaIni::SaveToStream(std::string& stream) const {
    for (const auto& line : Lines_) {
        stream += line;
        stream += "\r\n";
    }
}

std::string TMegaIni::SaveToString() const {
    std::string text;
    SaveToStream(text);
    return text;
}

void TMegaIni::LoadFromStream(std::string_view stream) {
    Lines_ = SplitStoredLines(stream);
}

void TMegaIni::SaveToFile() const {
    // With no file name the settings live only in memory, and writes never reach a disk.
    if (!FileName_.empty())
        WriteFileReplacing(FileName_, SaveToString());
}

std::ptrdiff_t TMegaIni::IndexOfSection(std::string_view section) const {
    const std::string header = SectionHeader(section);
    // The whole line is compared, without trimming, so a header with blanks around it is a section
    // line for IsSectionLine but is not found here. The first match wins.
    for (std::size_t i = 0; i < Lines_.size(); ++i)
        if (EqualsIgnoreCase(Lines_[i], header))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// When the key is not found, the index returned is that of the next section line or the end of the
// lines. WriteString inserts a new key there, so it ends up last in its section.
TMegaIni::KeySearch TMegaIni::FindKey(std::ptrdiff_t header, std::string_view ident) const {
    std::size_t i = static_cast<std::size_t>(header) + 1;
    for (; i < Lines_.size(); ++i) {
        if (IsSectionLine(Lines_[i]))
            return {false, i};
        if (KeyOfLine(Lines_[i]) == ident)
            return {true, i};
    }
    return {false, i};
}

std::string TMegaIni::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultValue) const {
    const auto header = IndexOfSection(section);
    if (header < 0)
        return std::string(defaultValue);
    const auto key = FindKey(header, ident);
    if (!key.found)
        return std::string(defaultValue);
    std::string value = ValueOfLine(Lines_[key.index]);
    // An empty value reads as the default, the same as a missing key.
    return value.empty() ? std::string(defaultValue) : value;
}

std::int32_t TMegaIni::ReadInteger(std::string_view section, std::string_view ident,
                                   std::int32_t defaultValue) const {
    std::int32_t value;
    // Passing an empty default makes a missing key fail to parse, so the caller's integer default
    // is returned; text that does not parse gives the default too.
    return ParseInteger(ReadString(section, ident, {}), value) ? value : defaultValue;
}

bool TMegaIni::ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> TMegaIni::ReadStrings(std::string_view section,
                                               std::string_view ident) const {
    return FromCommaText(ReadString(section, ident, {}));
}

void TMegaIni::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
    // A line break would add lines of its own to the stored text (a section, a key of
    // another section), and a NUL byte would end it for the Windows program.
    constexpr std::string_view breaking("\r\n\0", 3);
    if (section.find_first_of(breaking) != std::string_view::npos ||
        ident.find_first_of(breaking) != std::string_view::npos)
        throw Error("A setting's name cannot hold a line break: [" + std::string(section) + "] " +
                    std::string(ident));
    if (value.find_first_of(breaking) != std::string_view::npos)
        throw Error("The value of \"" + std::string(ident) + "\" in [" + std::string(section) +
                    "] cannot hold a line break.");
    // Stored as written, with no blanks around '='; KeyOfLine trims blanks when reading, so
    // hand-edited lines still match.
    const std::string line = std::string(ident) + "=" + std::string(value);
    const auto header = IndexOfSection(section);
    // A new section goes at the end, after an empty line. An empty ident adds only the header.
    if (header < 0) {
        Lines_.emplace_back();
        Lines_.push_back(SectionHeader(section));
        if (!ident.empty())
            Lines_.push_back(line);
    } else if (!ident.empty()) {
        const auto key = FindKey(header, ident);
        if (key.found)
            Lines_[key.index] = line;
        else
            Lines_.insert(Lines_.begin() + static_cast<std::ptrdiff_t>(key.index), line);
    }
    // Every write rewrites the whole file.
    SaveToFile();
}

void TMegaIni::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void TMegaIni::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, BoolTexts[value ? 1 : 0]);
}

void TMegaIni::WriteStrings(std::string_view section, std::string_view ident,
                            const std::vector<std::string>& list) {
    WriteString(section, ident, ToCommaText(list));
}

void TMegaIni::DeleteKey(std::string_view section, std::string_view ident) {
    const auto header = IndexOfSection(section);
    if (header < 0)
        return;
    const auto key = FindKey(header, ident);
    if (!key.found)
        return;
    // Only the first matching key in the section is removed.
    Lines_.erase(Lines_.begin() + static_cast<std::ptrdiff_t>(key.index));
    SaveToFile();
}

// Removes the header and every line up to the next header or the end, blank lines included. Then,
// unless the header was the first line, it puts one empty line where the header stood.
void TMegaIni::EraseSection(std::string_view section) {
    const auto header = IndexOfSection(section);
    if (header < 0)
        return;
    const auto first = Lines_.begin() + header;
    auto last = first + 1;
    while (last != Lines_.end() && !IsSectionLine(*last))
        ++last;
    Lines_.erase(first, last);
    if (header > 0)
        Lines_.insert(Lines_.begin() + header, std::string());
    SaveToFile();
}

// Each call rewrites the file, so saving a form writes it six times.
void TMegaIni::SaveFormState(std::string_view section, const FormWindow& window) {
    WriteInteger(section, "Left", window.Left());
    WriteInteger(section, "Top", window.Top());
    WriteInteger(section, "Height", window.Height());
    WriteInteger(section, "Width", window.Width());
    WriteBool(section, "Maximized", window.IsMaximized());
    WriteInteger(section, "Color", window.Color());
}

void TMegaIni::LoadFormState(std::string_view section, FormWindow& window) const {
    // A maximized window keeps its current position and size; the stored ones are not read.
    if (ReadBool(section, "Maximized", false)) {
        window.Maximize();
    } else {
        // Width and height are read before any setter runs, so the centring defaults use the
        // window's current size. For example, a screen 1920 wide and a width of 800 give a default
        // Left of 560.
        const int width = window.Width();
        const int height = window.Height();
        window.SetLeft(ReadInteger(section, "Left", window.ScreenWidth() / 2 - width / 2));
        window.SetTop(ReadInteger(section, "Top", window.ScreenHeight() / 2 - height / 2));
        window.SetHeight(ReadInteger(section, "Height", DefaultHeight));
        window.SetWidth(ReadInteger(section, "Width", DefaultWidth));
    }
    window.SetColor(ReadInteger(section, "Color", clBtnFace));
}

// Leaves Buffer_ unchanged and returns false when the value is missing or empty.
bool TMegaIni::ReadEncoded(std::string_view section, std::string_view ident) const {
    const std::string text = ReadString(section, ident, {});
    if (text.empty())
        return false;
    Buffer_ = DecodeBinaryText(text);
    return true;
}

// Packs the bytes most significant bit first, 6 bits per character, with no padding characters. A
// remainder of fewer than 6 bits is shifted up and filled with zeros. For example, the single byte
// 0xFF gives value 63 ('/') and then 3 << 4 = 48 ('m'), so the result is "/m".
std::string TMegaIni::EncodeBinaryText(std::string_view bytes) {
    std::string text;
    // Reserves ceil(8n / 6) characters, the exact output length.
    text.reserve((bytes.size() * 8 + 5) / 6);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char byte : bytes) {
        acc = (acc << 8) | static_cast<unsigned char>(byte);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += BinaryTextAlphabet[acc >> bits];
            acc &= (1u << bits) - 1;
        }
    }
    if (bits > 0)
        text += BinaryTextAlphabet[acc << (6 - bits)];
    return text;
}

// Reverses EncodeBinaryText: every 8 bits collected make one byte, and bits left over at the end
// are dropped. For example, "/m" gives (63 << 6 | 48) >> 4 = 255, and its last 4 zero bits are
// discarded. Decoding stops silently at the first character outside the alphabet.
std::string TMegaIni::DecodeBinaryText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 6 / 8);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        const int value = BinaryTextValue(c);
        if (value < 0)
            break;
        acc = (acc << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(acc >> bits);
            acc &= (1u << bits) - 1;
        }
    }
    return bytes;
}

} // namespace picturon
