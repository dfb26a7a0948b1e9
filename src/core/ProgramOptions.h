#pragma once

#include "Colors.h"
#include "DialogOptions.h"
#include "FormWindow.h"
#include "Page.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace picturon {

// Where the version check finds the current version's text; the installer lies beside it.
inline constexpr const char* DefaultVersionFile =
    "http://www.morbel.de/Freeware/Progs/Picturon/version.txt";

// Where the user was when the program ended: the next start reopens it.
struct OpenPlace {
    std::string GalleryId; // empty: no gallery was open
    int EditorPage = 1;    // the editor's page, 1 to 6
    Page Shown = Page::Projects;

    bool operator==(const OpenPlace&) const = default;
};

// How the program's windows are drawn: the desktop's own style and colours, or the
// program's own colours and gradients of old.
enum class ProgramLook { System, Classic };

// The program's own options, as the options page shows them.
struct ProgramOptions {
    enum GeneralOption { DoNotShowExitDialog = 0, AutobackupDatabase = 1 };

    std::array<bool, 2> General{}; // the check marks of the general options, in list order
    int MenuPosition = 0;          // 0 left, 1 right
    ProgramLook Look = ProgramLook::System; // "General"/"Look"
    std::int32_t StartColor = clYellow;
    std::int32_t EndColor = clFuchsia;
    std::vector<std::string> LanguageEntries;     // file names found in "LScripts"
    std::vector<std::string> LanguageNames;       // each entry's language in its own words
    int SelectedLanguage = -1;                    // entry equal to the stored file, or -1
    std::string LanguageFile;                     // "Language"/"File"
    std::string VersionFile = DefaultVersionFile; // "Internet"/"Version file", never written
    std::string PictureFolder; // "Folders"/"Pictures": where pictures were last opened from
    OpenPlace LastPlace;       // section "Last gallery"

    bool MenuOnRight() const { return MenuPosition == 1; }
    std::string SelectedLanguageEntry() const {
        return SelectedLanguage < 0 ? std::string()
                                    : LanguageEntries[static_cast<std::size_t>(SelectedLanguage)];
    }
};

// The dialogs' button and title captions in the language of the script in use.
void ReadDialogCaptions(const Translator& translator, OptionsType& dialogOptions);

// Reads and writes the options file "Picturon.ini" of the data folder.
class ProgramOptionsFile {
public:
    ProgramOptionsFile(std::filesystem::path optionsPath, std::filesystem::path resourceFolder)
        : OptionsPath_(std::move(optionsPath)), ResourceFolder_(std::move(resourceFolder)) {}

    std::filesystem::path ScriptsFolder() const { return ResourceFolder_ / "LScripts"; }
    std::filesystem::path TextsFolder() const { return ResourceFolder_ / "Texts"; }

    // Reads the options and restores the window's placement. On the first run the
    // user chooses a language, which is stored at once. Sets the script in use and
    // the dialogs' colours and captions.
    // locale ("de_DE.UTF-8") picks the language offered first.
    ProgramOptions Load(FormWindow& window, Prompter& prompter, Translator& translator,
                        OptionsType& dialogOptions, const std::string& locale = {}) const;

    // Writes the options and the window's placement; other keys of the file stay.
    void Save(const ProgramOptions& options, const FormWindow& window) const;

    // A click on a language entry: stores the choice and makes it the script in use.
    void ChooseLanguage(const std::string& entry, Translator& translator) const;

    // The language of a script in its own words ("Deutsch"), as the script names it in
    // "Language"/"Name"; the file name without extension when it does not.
    std::string LanguageName(const std::string& entry) const;

    // The donation text for a language entry ("Spenden.rtf" for "German.lng").
    std::filesystem::path DonationFile(const std::string& languageEntry) const;

private:
    std::filesystem::path OptionsPath_;
    std::filesystem::path ResourceFolder_;
};

} // namespace picturon
