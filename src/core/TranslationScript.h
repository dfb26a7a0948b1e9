#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picturon {

// A translation script read by the rules of Windows profile files: section and key
// names in any letter case, blanks around keys and values ignored, one pair of
// surrounding quotes removed, ";" comments, the first section and key of a name win,
// values cut at 2047 bytes. A script that is not UTF-8 is read as Windows-1252.
class TranslationScript {
public:
    explicit TranslationScript(std::string_view bytes);
    // A missing or unreadable file gives an empty script.
    static TranslationScript FromFile(const std::filesystem::path& path);

    // None when the section or key is missing; a present empty value is empty.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Every key of the section with its value, in the script's order.
    std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

private:
    struct Entry {
        std::string Key;
        std::string Value;
    };
    struct Section {
        std::string Name;
        std::vector<Entry> Entries;
    };
    std::vector<Section> Sections_;
};

// Looks up translated texts in the script in use, reading it anew for every lookup.
class Translator {
public:
    const std::filesystem::path& ActiveLanguageFile() const { return ActiveLanguageFile_; }
    void SetActiveLanguageFile(std::filesystem::path path) {
        ActiveLanguageFile_ = std::move(path);
    }

    // The value of key in section, or key itself when the script, section or key is missing.
    std::string LangText(std::string_view section, std::string_view key) const;
    // The value, or defaultValue when missing (a present empty value stays empty).
    std::string ReadText(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
    // A message the program made in English (an error, a reason), in the script's
    // language by the patterns of its "Errors" section; unchanged where none fits.
    std::string TranslateMessage(std::string_view message) const;

private:
    std::filesystem::path ActiveLanguageFile_;
};

// Entries of an ".Items", ".Lines" or ".Columns.Captions" value: every "," separates
// two entries, blanks stay, and a comma at the very end adds nothing.
std::vector<std::string> SplitScriptList(std::string_view value);

// "Spenden.rtf" for exactly "German.lng", else "Donation.rtf".
std::string DonationFileName(std::string_view languageFile);

} // namespace picturon
