#pragma once

#include "TranslationScript.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// A language the program has a translation script for, with what choosing it on the
// Translations page fills in for a gallery's language.
struct ShippedLanguage {
    std::string Name;         // in its own words: "Deutsch"
    int Flag = 0;             // position in the flag list; 0 when the script names none
    std::string LanguageWord; // the page words, as the script captions them
    std::string PageWord;
    std::string CloseWord;
    bool operator==(const ShippedLanguage&) const = default;
};

// The language of a script: "Language"/"Name" (else fallbackName), its flag by the code
// in "Language"/"Flag", and the words as the script's settings dialog captions them (the
// English words where it does not).
ShippedLanguage LanguageOfScript(const TranslationScript& script, std::string fallbackName);

// The languages of the scripts ("*.lng") in the folder, in the order of their file names.
std::vector<ShippedLanguage> ShippedLanguages(const std::filesystem::path& scriptsFolder);

// The language a gallery's language name stands for (letter case, accents and blanks
// around it ignored); none for any other name, which the choice shows as "other".
std::optional<std::size_t> ShippedLanguageNamed(const std::vector<ShippedLanguage>& languages,
                                                std::string_view name);

} // namespace picturon
