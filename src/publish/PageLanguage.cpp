/*
 * Turns the language a gallery names for a page into a language code and a right-to-left flag, and
 * picks the page words for a code. A name is matched against the known table by its own or English
 * name, else taken as a code when it is shaped like one; LanguageOfPage falls back to the
 * program's language and then to English. WordsFor chooses by the primary tag and falls back to
 * English.
 */
#include "PageLanguage.h"

#include "AsciiText.h"

#include <array>

namespace picturon {

namespace {

struct KnownLanguage {
    const char* Code;
    // Both names are matched by LanguageOfName.
    std::array<const char*, 2> Names; // its own name and the English one
};

constexpr KnownLanguage Known[] = {
    {"en", {"English", "English"}},      {"de", {"Deutsch", "German"}},
    {"fr", {"Français", "French"}},      {"es", {"Español", "Spanish"}},
    {"it", {"Italiano", "Italian"}},     {"nl", {"Nederlands", "Dutch"}},
    {"pt", {"Português", "Portuguese"}}, {"pl", {"Polski", "Polish"}},
    {"da", {"Dansk", "Danish"}},         {"sv", {"Svenska", "Swedish"}},
    {"nb", {"Norsk", "Norwegian"}},      {"fi", {"Suomi", "Finnish"}},
    {"cs", {"Čeština", "Czech"}},        {"sk", {"Slovenčina", "Slovak"}},
    {"hu", {"Magyar", "Hungarian"}},     {"ro", {"Română", "Romanian"}},
    {"hr", {"Hrvatski", "Croatian"}},    {"sl", {"Slovenščina", "Slovenian"}},
    {"el", {"Ελληνικά", "Greek"}},       {"tr", {"Türkçe", "Turkish"}},
    {"ru", {"Русский", "Russian"}},      {"uk", {"Українська", "Ukrainian"}},
    {"ja", {"日本語", "Japanese"}},      {"zh", {"中文", "Chinese"}},
    {"ko", {"한국어", "Korean"}},        {"he", {"עברית", "Hebrew"}},
    {"ar", {"العربية", "Arabic"}},       {"fa", {"فارسی", "Persian"}},
};

// Only the primary tag counts: "ar-EG" is right to left; "ur" is too, though it is not in the
// table.
bool RightToLeftCode(std::string_view code) {
    const std::string_view primary = code.substr(0, code.find('-'));
    return primary == "he" || primary == "ar" || primary == "fa" || primary == "ur";
}

// "de", "pt-BR", "zh-Hant": letters, a primary tag of two or three.
bool LooksLikeCode(std::string_view name) {
    // "pt-BR" has a primary tag of 2 and passes; "English" has 7 with no dash and fails, so plain
    // names are never taken as codes.
    const std::size_t dash = name.find('-');
    const std::size_t primary = dash == std::string_view::npos ? name.size() : dash;
    if (primary < 2 || primary > 3 || name.size() > 12 || name.ends_with('-'))
        return false;
    for (const char c : name)
        if (!(c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (c >= '0' && c <= '9')))
            return false;
    return true;
}

constexpr PageWords English{"Skip to the pictures",
                            "Previous picture",
                            "Next picture",
                            "Close",
                            "Pages",
                            "Languages",
                            "Gallery",
                            "Download all photos",
                            '.'};
constexpr PageWords German{"Zu den Bildern springen",
                           "Vorheriges Bild",
                           "Nächstes Bild",
                           "Schließen",
                           "Seiten",
                           "Sprachen",
                           "Galerie",
                           "Alle Fotos herunterladen",
                           ','};
constexpr PageWords French{"Aller aux images",
                           "Image précédente",
                           "Image suivante",
                           "Fermer",
                           "Pages",
                           "Langues",
                           "Galerie",
                           "Télécharger toutes les photos",
                           ','};
constexpr PageWords Spanish{"Ir a las fotos",
                            "Foto anterior",
                            "Foto siguiente",
                            "Cerrar",
                            "Páginas",
                            "Idiomas",
                            "Galería",
                            "Descargar todas las fotos",
                            ','};
constexpr PageWords Italian{
    "Vai alle foto", "Foto precedente", "Foto successiva",       "Chiudi", "Pagine",
    "Lingue",        "Galleria",        "Scarica tutte le foto", ','};
constexpr PageWords Dutch{
    "Naar de foto's", "Vorige foto", "Volgende foto",          "Sluiten", "Pagina's",
    "Talen",          "Galerij",     "Alle foto's downloaden", ','};

} // namespace

// Blanks are trimmed and the table is searched in order; " german " gives "de". The exact
// comparison also matches a name spelled just as in the table.
PageLanguage LanguageOfName(std::string_view name) {
    name = TrimBlanks(name);
    for (const KnownLanguage& known : Known)
        for (const char* spelled : known.Names)
            if (EqualsIgnoreCase(name, spelled) || name == spelled)
                return {known.Code, RightToLeftCode(known.Code)};
    if (LooksLikeCode(name)) {
        std::string code(name);
        // The primary tag in lower case, the rest as written ("pt-BR").
        for (std::size_t i = 0; i < code.size() && code[i] != '-'; ++i)
            code[i] = static_cast<char>(code[i] >= 'A' && code[i] <= 'Z' ? code[i] + 32 : code[i]);
        return {code, RightToLeftCode(code)};
    }
    return {};
}

// "de-AT" gives German; any other primary tag, an empty code included, gives English.
const PageWords& WordsFor(std::string_view code) {
    const std::string_view primary = code.substr(0, code.find('-'));
    if (primary == "de")
        return German;
    if (primary == "fr")
        return French;
    if (primary == "es")
        return Spanish;
    if (primary == "it")
        return Italian;
    if (primary == "nl")
        return Dutch;
    return English;
}

// "Klingon" is neither known nor code-shaped, so with program language "Deutsch" the page is "de";
// when both fail it is English, left to right.
PageLanguage LanguageOfPage(std::string_view name, std::string_view programLanguage) {
    if (PageLanguage lang = LanguageOfName(name); !lang.Code.empty())
        return lang;
    if (PageLanguage lang = LanguageOfName(programLanguage); !lang.Code.empty())
        return lang;
    return {"en", false};
}

} // namespace picturon
