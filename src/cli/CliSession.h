#pragma once

#include "AppState.h"
#include "Clock.h"
#include "DataFolders.h"
#include "Editor.h"
#include "FallbackPasswordStore.h"
#include "GalleryId.h"
#include "GalleryProjects.h"
#include "HeadlessViews.h"
#include "NetworkModule.h"
#include "TranslationScript.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace picturon::cli {

// The data folder given, else the one the desktop program uses.
DataFolders ChooseFolders(const std::optional<std::filesystem::path>& dataFolder);

// What the command line says of a damaged database: that nothing was written, and the
// way back.
std::string DamagedDatabaseAdvice(const DataFolders& folders, const EDatabaseDamaged& damage);

// The program's data folder, database, language, resources and gallery operations,
// without a window, for one command.
class CliSession {
public:
    // dataFolder replaces the data folder rule; progress goes to err.
    CliSession(const std::optional<std::filesystem::path>& dataFolder, std::ostream& err,
               bool terminal);

    // The gallery with that Id, else the one gallery of that name; raises otherwise.
    GalleryListEntry FindGallery(const std::string& idOrName);
    // Selects the gallery in the list, as a click on the galleries page does.
    void Select(const GalleryListEntry& gallery);
    // Opens the gallery as the galleries page's Load button does; its editor fields
    // stand for nothing typed.
    void Open(const GalleryListEntry& gallery);

    const DataFolders Folders;
    const std::filesystem::path Resources;
    ProgressOutput Progress;
    CommandLinePrompter Ask;
    Translator Texts;
    SystemClock Time;
    AppState State;
    HeadlessGalleriesView GalleriesPage{Progress};
    HeadlessEditorView EditorPage{Progress};
    Editor Pictures{State, EditorPage, Ask, Texts};
    ModulePasswordStore Keyring;
    FallbackPasswordStore Passwords{Keyring, Ask, Texts};
    GalleryProjects Projects{
        {State, GalleriesPage, Pictures, Ask, Texts, Time, Passwords, LocaleDecimalSeparator()}};
};

} // namespace picturon::cli
