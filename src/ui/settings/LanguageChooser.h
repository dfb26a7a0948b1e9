#pragma once

#include "ShippedLanguages.h"
#include "settings/SettingsPages.h"

#include <vector>

class QObject;
class QString;

namespace picturon {
class Translator;
}

namespace picturon::ui {

// The Translations page's help with a language: choosing a shipped language fills in a
// tab's name, flag and page words, the flags carry their countries' names, and typing into
// the search field beside them narrows them to those it finds.
class LanguageChooser {
public:
    LanguageChooser(SettingsPages& pages, std::vector<ShippedLanguage> languages, QObject* context);

    // The flags' names, the "other" choice and the search field's hint in the dialog's
    // language.
    void Translate(const Translator& texts);

private:
    // The choice shows the language the name field names, else "other".
    void Follow(std::size_t tab);
    void Choose(std::size_t tab, int choice);
    void Search(std::size_t tab, const QString& typed);

    SettingsPages& P_;
    std::vector<ShippedLanguage> Languages_;
};

} // namespace picturon::ui
