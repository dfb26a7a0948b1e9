#pragma once

#include "FormWindow.h"

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// A picture that the settings document can carry: it hands out its complete JPEG
// file bytes and loads itself from such bytes.
template <class P>
concept JpegPicture = requires(P& picture, const P& constPicture, std::string_view bytes) {
    { constPicture.SaveToBytes() } -> std::convertible_to<std::string>;
    picture.LoadFromBytes(bytes);
};

// INI-style text document kept as a list of lines. Operations scan the lines and
// leave every line they do not touch exactly as it was. A document bound to a file
// writes the whole file after every change.
class TMegaIni {
public:
    explicit TMegaIni(std::filesystem::path fileName = {});

    const std::filesystem::path& FileName() const { return FileName_; }
    std::vector<std::string>& Lines() { return Lines_; }
    const std::vector<std::string>& Lines() const { return Lines_; }

    int DefaultWidth = 640;
    int DefaultHeight = 480;

    void LoadFromFile(const std::filesystem::path& path);
    // Appends the stored form (CR LF after every line) to stream.
    void SaveToStream(std::string& stream) const;
    std::string SaveToString() const;
    void LoadFromStream(std::string_view stream);
    void Clear() { Lines_.clear(); }

    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultValue) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                             std::int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
    std::vector<std::string> ReadStrings(std::string_view section, std::string_view ident) const;
    void LoadFormState(std::string_view section, FormWindow& window) const;

    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    void WriteStrings(std::string_view section, std::string_view ident,
                      const std::vector<std::string>& list);
    void DeleteKey(std::string_view section, std::string_view ident);
    void EraseSection(std::string_view section);
    void SaveFormState(std::string_view section, const FormWindow& window);

    void WriteJPEG(std::string_view section, std::string_view ident,
                   const JpegPicture auto& picture) {
        Buffer_ = picture.SaveToBytes();
        WriteString(section, ident, EncodeBinaryText(Buffer_));
    }
    // False, with the picture untouched, when the key is missing or empty.
    bool ReadJPEG(std::string_view section, std::string_view ident,
                  JpegPicture auto& picture) const {
        if (!ReadEncoded(section, ident))
            return false;
        picture.LoadFromBytes(Buffer_);
        return true;
    }

    static std::string EncodeBinaryText(std::string_view bytes);
    static std::string DecodeBinaryText(std::string_view text);

private:
    struct KeySearch {
        bool found;
        std::size_t index; // the key's line, or where the search stopped
    };

    std::ptrdiff_t IndexOfSection(std::string_view section) const;
    KeySearch FindKey(std::ptrdiff_t header, std::string_view ident) const;
    bool ReadEncoded(std::string_view section, std::string_view ident) const;
    void SaveToFile() const;

    std::filesystem::path FileName_;
    std::vector<std::string> Lines_;
    mutable std::string Buffer_; // work buffer of the picture values
};

// A whole number as ReadInteger reads it: decimal digits that fit a signed 32-bit integer,
// or up to eight hexadecimal digits after "$", "0x" or "0X" whose 32-bit pattern is taken
// as signed; an optional sign first.
bool ParseInteger(std::string_view text, std::int32_t& result);

bool IsSectionLine(std::string_view line);
std::string KeyOfLine(std::string_view line);
std::string ValueOfLine(std::string_view line);

// Splits stored text into lines at CR LF, lone CR and lone LF. Every other byte is kept,
// a NUL byte too: what follows one in a damaged file is not lost when the file is written.
std::vector<std::string> SplitStoredLines(std::string_view text);

} // namespace picturon
