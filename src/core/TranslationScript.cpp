/*
 * Parses translation scripts into sections of key-value entries and looks texts up in them. The
 * constructor decodes the bytes with TextFromLegacyFile, splits them into lines, and trims,
 * unquotes and length-limits each value. Value and Entries search the sections in order and use
 * only the first section whose name matches. Translator reads the active script from disk again on
 * every call, so a changed file takes effect at the next lookup. SplitScriptList and
 * DonationFileName are small helpers for script values and file names.
 */
#include "TranslationScript.h"

#include "AsciiText.h"
#include "Errors.h"
#include "FileIO.h"
#include "MegaIni.h"
#include "MessageTranslation.h"
#include "TextEncoding.h"

namespace picturon {

namespace {

constexpr std::size_t MaxValueLength = 2047;

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts at the length limit without splitting a UTF-8 character.
std::string_view Limited(std::string_view value) {
    if (value.size() <= MaxValueLength)
        return value;
    std::size_t end = MaxValueLength;
    // value[end] is the first byte cut off, and while it is a continuation byte the cut moves
    // left, so its character is dropped whole: a three-byte character at bytes 2045 to 2047 cuts
    // the value to 2045 bytes.
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80)
        --end;
    return value.substr(0, end);
}

} // namespace

TranslationScript::TranslationScript(std::string_view bytes) {
    Section* current = nullptr;
    for (const std::string& rawLine : SplitStoredLines(TextFromLegacyFile(bytes))) {
        const std::string_view line = TrimSpaces(rawLine);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // A header without "]" takes the rest of the line as its name.
            const auto close = line.find(']');
            const auto name = TrimSpaces(line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            // A repeated header still adds a section, but lookups stop at the first section of
            // that name.
            current = &Sections_.emplace_back(Section{std::string(name), {}});
            continue;
        }
        const auto equals = line.find('=');
        // Lines before any header and lines without "=" are ignored; a key left empty by trimming
        // is still stored.
        if (!current || equals == std::string_view::npos)
            continue;
        current->Entries.push_back(
            {std::string(TrimSpaces(line.substr(0, equals))),
             std::string(Limited(Unquoted(TrimSpaces(line.substr(equals + 1)))))});
    }
}

TranslationScript TranslationScript::FromFile(const std::filesystem::path& path) {
    if (path.empty())
        return TranslationScript({});
    try {
        return TranslationScript(ReadWholeFile(path));
    } catch (const EInOutError&) {
        return TranslationScript({});
    }
}

std::optional<std::string> TranslationScript::Value(std::string_view section,
                                                    std::string_view key) const {
    for (const auto& s : Sections_) {
        if (!EqualsIgnoreCase(s.Name, section))
            continue;
        for (const auto& entry : s.Entries)
            if (EqualsIgnoreCase(entry.Key, key))
                return entry.Value;
        // The first matching section decides, so a key found only in a later section of the same
        // name is not returned.
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>>
TranslationScript::Entries(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& s : Sections_) {
        if (!EqualsIgnoreCase(s.Name, section))
            continue;
        for (const auto& entry : s.Entries)
            entries.emplace_back(entry.Key, entry.Value);
        break;
    }
    return entries;
}

std::string Translator::TranslateMessage(std::string_view message) const {
    return picturon::TranslateMessage(TranslationScript::FromFile(ActiveLanguageFile_), message);
}

std::string Translator::LangText(std::string_view section, std::string_view key) const {
    return ReadText(section, key, key);
}

std::string Translator::ReadText(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    return TranslationScript::FromFile(ActiveLanguageFile_)
        .Value(section, key)
        .value_or(std::string(defaultValue));
}

std::vector<std::string> SplitScriptList(std::string_view value) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < value.size()) {
        // For example, "a,,b" gives "a", "" and "b", "a," gives only "a", and an empty value gives
        // no entries.
        const auto comma = value.find(',', start);
        if (comma == std::string_view::npos) {
            entries.emplace_back(value.substr(start));
            break;
        }
        entries.emplace_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    return entries;
}

std::string DonationFileName(std::string_view languageFile) {
    return languageFile == "German.lng" ? "Spenden.rtf" : "Donation.rtf";
}

} // namespace picturon
