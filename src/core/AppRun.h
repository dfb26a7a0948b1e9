#pragma once

#include "AppState.h"
#include "Clock.h"
#include "DataFolders.h"
#include "DialogOptions.h"
#include "EditorLink.h"
#include "FormWindow.h"
#include "GalleriesView.h"
#include "GalleryProjects.h"
#include "ProgramOptions.h"
#include "Prompter.h"
#include "RunWindow.h"
#include "TranslationScript.h"

#include <filesystem>
#include <optional>

namespace picturon {

// Where the run takes its folders from.
struct RunFolders {
    DataFolderEnvironment Environment;
    std::optional<std::filesystem::path> DataFolderOverride; // scripts and tests
    std::filesystem::path ResourceFolder;
};

// The program's run: start-up, shutdown and the state that lives in between.
class AppRun {
public:
    struct Windows {
        RunWindow& Run;
        FormWindow& Main;
        GalleriesView& Galleries;
        EditorLink& Editor;
        Prompter& Ask;
    };

    // What the run shares with the editor and the other windows of the program.
    struct Shared {
        AppState& State;
        Translator& Texts;
        const Clock& Time;
        PasswordStore& Passwords;
    };

    AppRun(RunFolders folders, Windows windows, Shared shared);

    // Raises the first error met; the steps after it are skipped. False when the program
    // ends at once: the user chose to leave a damaged database as it is.
    bool StartUp();
    // A close request; false when the window stays open.
    bool CloseRequest();
    // A click on an entry of the language list.
    void LanguageClick(const std::string& entry);

    void SetMessageStartColor(std::int32_t color);
    void SetMessageEndColor(std::int32_t color);

    AppState& State() { return State_; }
    GalleryProjects& Projects() { return Projects_; }
    Translator& Texts() { return Texts_; }
    OptionsType& DialogOptions() { return DialogOptions_; }
    ProgramOptions& Options() { return Options_; }
    const std::optional<DataFolders>& Folders() const { return Folders_; }

private:
    // Opens the gallery database; a damaged one is offered to be replaced by its last
    // good backup, or by an empty database when there is none. False when the user
    // declines: nothing was written.
    bool OpenGalleryDatabase();

    RunFolders RunFolders_;
    Windows W_;
    const Clock& Clock_;
    AppState& State_;
    Translator& Texts_;
    OptionsType DialogOptions_;
    ProgramOptions Options_;
    std::optional<DataFolders> Folders_;
    GalleryProjects Projects_;
};

} // namespace picturon
