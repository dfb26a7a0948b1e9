/*
 * Keeps the two language tabs' controls in step with a list of shipped languages. The constructor
 * fills each tab's choice box with the shipped names and then an "other" entry, and wires three
 * signals. Picking an entry fills the tab's fields, editing the name re-selects the matching
 * entry, and typing in the flag search filters the flag box. Translate then renames the flags, the
 * "other" entry and the search hint. It needs the SettingsPages controls to exist already, with
 * each flag box holding FlagCount items in flag order.
 */
#include "settings/LanguageChooser.h"

#include "FlagNames.h"
#include "FlagPictures.h"
#include "TranslationScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>

namespace picturon::ui {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

LanguageChooser::LanguageChooser(SettingsPages& pages, std::vector<ShippedLanguage> languages,
                                 QObject* context)
    : P_(pages), Languages_(std::move(languages)) {
    // Both tabs get the same wiring; tab is captured by value, so each lambda keeps its own index.
    for (std::size_t tab = 0; tab < 2; ++tab) {
        for (const ShippedLanguage& language : Languages_)
            P_.LanguageChoice[tab]->addItem(Q(language.Name));
        // The "other" entry always sits at index Languages_.size(), which is where Follow and
        // Translate look for it.
        P_.LanguageChoice[tab]->addItem("Other language");
        // activated fires only when the user picks an entry, so Follow's setCurrentIndex never
        // calls Choose back.
        QObject::connect(P_.LanguageChoice[tab], &QComboBox::activated, context,
                         [this, tab](int choice) { Choose(tab, choice); });
        QObject::connect(P_.LanguageName[tab], &QLineEdit::textChanged, context,
                         [this, tab] { Follow(tab); });
        QObject::connect(P_.FlagSearch[tab], &QLineEdit::textChanged, context,
                         [this, tab](const QString& typed) { Search(tab, typed); });
        // Sets the first choice from the name field as it stands now; a name that matches no
        // shipped language lands on "other".
        Follow(tab);
    }
}

void LanguageChooser::Translate(const Translator& texts) {
    const FlagNameLanguage language = FlagNameLanguageOfScript(texts.ActiveLanguageFile().string());
    const QString other = Q(texts.LangText("Captions", "Other language"));
    const QString find = Q(texts.LangText("Captions", "Find a flag"));
    for (std::size_t tab = 0; tab < 2; ++tab) {
        for (int position = 0; position < FlagCount; ++position)
            P_.LangIcon[tab]->setItemText(position, Q(FlagName(position, language)));
        // With five shipped languages the "other" entry is item 5, the one after them.
        P_.LanguageChoice[tab]->setItemText(static_cast<int>(Languages_.size()), other);
        P_.FlagSearch[tab]->setPlaceholderText(find);
        P_.FlagSearch[tab]->setAccessibleName(find);
    }
}

void LanguageChooser::Follow(std::size_t tab) {
    const auto named = ShippedLanguageNamed(Languages_, P_.LanguageName[tab]->text().toStdString());
    P_.LanguageChoice[tab]->setCurrentIndex(static_cast<int>(named.value_or(Languages_.size())));
}

void LanguageChooser::Choose(std::size_t tab, int choice) {
    // Any index outside the shipped languages counts as "other"; with five shipped languages,
    // choice 5 ends here.
    if (choice < 0 || static_cast<std::size_t>(choice) >= Languages_.size()) {
        // Another language: its name is the user's to type.
        P_.LanguageName[tab]->setFocus();
        P_.LanguageName[tab]->selectAll();
        return;
    }
    const ShippedLanguage& language = Languages_[static_cast<std::size_t>(choice)];
    // Clearing emits textChanged, so Search runs once more with empty text. It must run before the
    // flag is set below, or FlagAfterSearch could move the selection away from the language's
    // flag.
    P_.FlagSearch[tab]->clear();
    // This emits textChanged, which runs Follow for this tab again with the name just set.
    P_.LanguageName[tab]->setText(Q(language.Name));
    P_.LangIcon[tab]->setCurrentIndex(language.Flag);
    P_.LangWord[tab]->setText(Q(language.LanguageWord));
    P_.PageWord[tab]->setText(Q(language.PageWord));
    P_.CloseWord[tab]->setText(Q(language.CloseWord));
}

void LanguageChooser::Search(std::size_t tab, const QString& typed) {
    // Hides the non-matching rows of the open list, then lets FlagAfterSearch pick the box's
    // current index from the old index and the typed text.
    QComboBox* flags = P_.LangIcon[tab];
    const std::string text = typed.toStdString();
    // The list that opens shows only the flags found.
    if (auto* list = qobject_cast<QListView*>(flags->view()))
        for (int position = 0; position < flags->count(); ++position)
            list->setRowHidden(position, !FlagMatches(position, text));
    flags->setCurrentIndex(FlagAfterSearch(flags->currentIndex(), text));
}

} // namespace picturon::ui
