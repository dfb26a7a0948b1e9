/*
 * Builds the Translations page's language list from the script files in a folder and finds a
 * gallery's language name in it. Each script gives its name, flag and three words, with fallbacks
 * where a value is missing or empty.
 */
#include "ShippedLanguages.h"

#include "AsciiText.h"
#include "FileNames.h"
#include "FlagNames.h"
#include "SearchFold.h"

#include <algorithm>

namespace picturon {

ShippedLanguage LanguageOfScript(const TranslationScript& script, std::string fallbackName) {
    const auto value = [&](std::string_view section, std::string_view key, std::string fallback) {
        const auto found = script.Value(section, key);
        // An empty value counts as missing, so a key written without a value still gets the
        // fallback.
        return found && !found->empty() ? *found : fallback;
    };
    return {value("Language", "Name", std::move(fallbackName)),
            FlagPosition(value("Language", "Flag", {})),
            value("frmGallery", "lblLangWord1.Caption", "Language"),
            value("frmGallery", "lblPageWord1.Caption", "Pages"),
            value("frmGallery", "lblCloseWord1.Caption", "Close")};
}

std::vector<ShippedLanguage> ShippedLanguages(const std::filesystem::path& scriptsFolder) {
    std::vector<std::string> files = ListFolder(scriptsFolder);
    std::erase_if(files, [](const std::string& file) {
        // Names shorter than four characters are dropped before substr is taken; the extension
        // test ignores case.
        return file.size() < 4 || !EqualsIgnoreCase(file.substr(file.size() - 4), ".lng");
    });
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
    std::vector<ShippedLanguage> languages;
    for (const std::string& file : files)
        languages.push_back(LanguageOfScript(TranslationScript::FromFile(scriptsFolder / file),
                                             FileNameNoExt(file)));
    return languages;
}

std::optional<std::size_t> ShippedLanguageNamed(const std::vector<ShippedLanguage>& languages,
                                                std::string_view name) {
    // Only the wanted name is trimmed; the first language whose folded name matches wins, e.g. "
    // deutsch " finds "Deutsch".
    const std::string wanted = FoldForSearch(TrimBlanks(name));
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (FoldForSearch(languages[i].Name) == wanted)
            return i;
    return std::nullopt;
}

} // namespace picturon
