/*
 * Reads and writes the program's options file, opening a TMegaIni document on the options path for
 * each call. Load reads every option with its default, sizes a first window, asks for a language
 * when none is stored and writes it at once, then sets the translator's script and the dialogs'
 * colours and captions. Save writes the same keys back; ChooseLanguage writes only the language
 * key.
 */
#include "ProgramOptions.h"

#include "AsciiText.h"
#include "FileNames.h"
#include "MegaIni.h"

#include <algorithm>
#include <utility>

namespace picturon {

namespace {

// The English name of a locale's language, as the translation scripts are named.
std::string LanguageOfLocale(const std::string& locale) {
    static const std::pair<const char*, const char*> names[] = {
        {"cs", "Czech"},     {"da", "Danish"},    {"de", "German"},   {"el", "Greek"},
        {"en", "English"},   {"es", "Spanish"},   {"fi", "Finnish"},  {"fr", "French"},
        {"hu", "Hungarian"}, {"it", "Italian"},   {"ja", "Japanese"}, {"nb", "Norwegian"},
        {"nl", "Dutch"},     {"no", "Norwegian"}, {"pl", "Polish"},   {"pt", "Portuguese"},
        {"ru", "Russian"},   {"sv", "Swedish"},   {"tr", "Turkish"},  {"zh", "Chinese"},
    };
    // The code is the locale up to its first "_", "." or "@", lower-cased: "de_DE.UTF-8" gives
    // "de", hence "German"; a code not in the table gives an empty name.
    const std::string code = ToLowerAscii(locale.substr(0, locale.find_first_of("_.@")));
    for (const auto& [iso, name] : names)
        if (code == iso)
            return name;
    return {};
}

std::string GeneralKey(std::size_t index) {
    // Keys count from one: index 0 is "Option 1".
    return "Option " + std::to_string(index + 1);
}

// The main pages by the names the options file keeps them under.
constexpr std::pair<Page, const char*> PageNames[] = {
    {Page::Projects, "Galleries"}, {Page::MainGallery, "Editor"}, {Page::Options, "Options"},
    {Page::Help, "Help"},          {Page::About, "About"},
};

Page PageNamed(const std::string& name) {
    for (const auto& [page, pageName] : PageNames)
        if (EqualsIgnoreCase(name, pageName))
            return page;
    // An empty or unknown stored page name opens the galleries page.
    return Page::Projects;
}

std::string NameOf(Page wanted) {
    for (const auto& [page, name] : PageNames)
        if (page == wanted)
            return name;
    return "Galleries";
}

} // namespace

ProgramOptions ProgramOptionsFile::Load(FormWindow& window, Prompter& prompter,
                                        Translator& translator, OptionsType& dialogOptions,
                                        const std::string& locale) const {
    ProgramOptions options;
    TMegaIni ini(OptionsPath_);
    for (std::size_t i = 0; i < options.General.size(); ++i)
        options.General[i] = ini.ReadBool("General", GeneralKey(i), false);
    options.MenuPosition = ini.ReadInteger("General", "Menu position", 0);
    // Anything but the old look's name is the desktop's own.
    options.Look = EqualsIgnoreCase(ini.ReadString("General", "Look", ""), "Classic")
                       ? ProgramLook::Classic
                       : ProgramLook::System;
    options.StartColor = ini.ReadInteger("Messages", "Start color", clYellow);
    options.EndColor = ini.ReadInteger("Messages", "End color", clFuchsia);
    // Only when no width is stored and the window was not maximized. A 1920 by 1080 screen gives
    // 1536 by 864; an 800 by 500 screen gives 640 by 480, since 400 would fall under the minimum
    // height. The document's defaults are set to the same size before LoadFormState reads the
    // section.
    if (ini.ReadString("Window", "Width", "").empty() &&
        !ini.ReadBool("Window", "Maximized", false)) {
        // The first window takes most of the screen, never less than the pages' design
        // size, and is centred at that size.
        const int width = std::max(640, window.ScreenWidth() * 4 / 5);
        const int height = std::max(480, window.ScreenHeight() * 4 / 5);
        window.SetWidth(width);
        window.SetHeight(height);
        ini.DefaultWidth = width;
        ini.DefaultHeight = height;
    }
    ini.LoadFormState("Window", window);
    options.VersionFile = ini.ReadString("Internet", "Version file", DefaultVersionFile);
    options.PictureFolder = ini.ReadString("Folders", "Pictures", "");
    options.LastPlace.GalleryId = ini.ReadString("Last gallery", "Id", "");
    // A stored 9 gives 6, a stored 0 gives 1.
    options.LastPlace.EditorPage =
        std::clamp(ini.ReadInteger("Last gallery", "Editor page", 1), 1, 6);
    options.LastPlace.Shown = PageNamed(ini.ReadString("Last gallery", "Page", ""));

    // LanguageNames holds one name per entry, at the same index.
    options.LanguageEntries = ListFolder(ScriptsFolder());
    for (const auto& entry : options.LanguageEntries)
        options.LanguageNames.push_back(LanguageName(entry));
    if (ini.ReadString("Language", "File", "").empty()) {
        std::vector<std::string> languages;
        for (const auto& entry : options.LanguageEntries)
            languages.push_back(FileNameNoExt(entry));
        // Sorted ignoring case, so the prompt lists the languages alphabetically.
        std::sort(languages.begin(), languages.end(),
                  [](const auto& a, const auto& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
        std::size_t offered = 0;
        // The locale's language is tried first, then English; an empty name or one without a
        // script is passed over, and when neither is found the first language is offered.
        for (const std::string& wanted : {LanguageOfLocale(locale), std::string("English")}) {
            const auto found = std::find_if(languages.begin(), languages.end(), [&](const auto& l) {
                return EqualsIgnoreCase(l, wanted);
            });
            if (!wanted.empty() && found != languages.end()) {
                offered = static_cast<std::size_t>(found - languages.begin());
                break;
            }
        }
        std::string choice =
            prompter.ChooseFromListAt("Language", "Please select language:", languages, offered);
        // An empty choice stores English; the choice is written with ".lng" added, so the next
        // start does not ask again.
        if (choice.empty())
            choice = "English";
        ini.WriteString("Language", "File", choice + ".lng");
    }
    options.LanguageFile = ini.ReadString("Language", "File", "English.lng");
    // Stays -1 when the stored file is none of the scripts found.
    for (std::size_t i = 0; i < options.LanguageEntries.size(); ++i) {
        if (EqualsIgnoreCase(options.LanguageEntries[i], options.LanguageFile)) {
            options.SelectedLanguage = static_cast<int>(i);
            break;
        }
    }
    // Set before the captions are read, so ReadDialogCaptions gets them from the newly chosen
    // script.
    translator.SetActiveLanguageFile(ScriptsFolder() / options.LanguageFile);

    dialogOptions.StartColor = options.StartColor;
    dialogOptions.EndColor = options.EndColor;
    ReadDialogCaptions(translator, dialogOptions);
    return options;
}

void ReadDialogCaptions(const Translator& translator, OptionsType& dialogOptions) {
    dialogOptions.CaptionCancel = translator.LangText("Captions", "Cancel");
    dialogOptions.CaptionOK = translator.LangText("Captions", "OK");
    dialogOptions.CaptionYes = translator.LangText("Captions", "Yes");
    dialogOptions.CaptionNo = translator.LangText("Captions", "No");
    dialogOptions.CaptionInformation = translator.LangText("Captions", "Information");
    dialogOptions.CaptionConfirmation = translator.LangText("Captions", "Confirmation");
    dialogOptions.CaptionWarning = translator.LangText("Captions", "Warning");
}

// The language file and the version file are not written here: the language comes from Load's
// prompt or ChooseLanguage.
void ProgramOptionsFile::Save(const ProgramOptions& options, const FormWindow& window) const {
    TMegaIni ini(OptionsPath_);
    for (std::size_t i = 0; i < options.General.size(); ++i)
        ini.WriteBool("General", GeneralKey(i), options.General[i]);
    ini.WriteInteger("General", "Menu position", options.MenuPosition);
    ini.WriteString("General", "Look",
                    options.Look == ProgramLook::Classic ? "Classic" : "System");
    ini.WriteInteger("Messages", "Start color", options.StartColor);
    ini.WriteInteger("Messages", "End color", options.EndColor);
    // An empty folder is not written, so a folder stored earlier stays.
    if (!options.PictureFolder.empty())
        ini.WriteString("Folders", "Pictures", options.PictureFolder);
    ini.WriteString("Last gallery", "Id", options.LastPlace.GalleryId);
    ini.WriteInteger("Last gallery", "Editor page", options.LastPlace.EditorPage);
    ini.WriteString("Last gallery", "Page", NameOf(options.LastPlace.Shown));
    ini.SaveFormState("Window", window);
}

void ProgramOptionsFile::ChooseLanguage(const std::string& entry, Translator& translator) const {
    // The write goes to the file at once, with no separate save.
    TMegaIni(OptionsPath_).WriteString("Language", "File", entry);
    translator.SetActiveLanguageFile(ScriptsFolder() / entry);
}

std::string ProgramOptionsFile::LanguageName(const std::string& entry) const {
    const auto name =
        TranslationScript::FromFile(ScriptsFolder() / entry).Value("Language", "Name");
    // A missing or empty name falls back to the file name: "German.lng" gives "German".
    return name && !name->empty() ? *name : FileNameNoExt(entry);
}

std::filesystem::path ProgramOptionsFile::DonationFile(const std::string& languageEntry) const {
    return TextsFolder() / DonationFileName(languageEntry);
}

} // namespace picturon
