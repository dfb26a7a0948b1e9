#pragma once

#include <string>
#include <string_view>

namespace picturon {

// What a modern page tells browsers and screen readers about its language, found from
// the language name the user typed ("Deutsch", "German" or "de").
struct PageLanguage {
    std::string Code; // BCP 47, empty when the name is not known
    bool RightToLeft = false;
};
PageLanguage LanguageOfName(std::string_view name);
// The language a page says it is in: its language name's, else the program's language
// of the same place, else English; every page names one.
PageLanguage LanguageOfPage(std::string_view name, std::string_view programLanguage);

// The few words of a modern page that have no setting, in the page's language where
// Picturon knows it, else in English.
struct PageWords {
    const char* Skip;     // the link past the title to the pictures
    const char* Previous; // the viewer's buttons
    const char* Next;
    const char* Close; // when the close word is empty
    const char* Pages; // names the page links when the page word is empty
    const char* Languages;
    const char* Gallery;  // the title when the gallery has none
    const char* Download; // the link to the ZIP of the originals
    char DecimalMark;     // in the ZIP's size
};
const PageWords& WordsFor(std::string_view code);

} // namespace picturon
