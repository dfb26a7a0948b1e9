#pragma once

#include "AppState.h"
#include "Clock.h"
#include "Editor.h"
#include "EditorView.h"
#include "GalleryActions.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace picturon {

// Turns a gallery data file (".gdf": settings, page count, pictures as text and their
// texts in one INI text) into a new gallery, which becomes the open one.
class GalleryImport {
public:
    struct Services {
        AppState& State;
        Editor& Pages;
        EditorView& View;
        GalleryActions& Gallery;
        Prompter& Ask;
        const Translator& Texts;
        const Clock& Time;
        char DecimalSeparator = '.';
        // What is wrong with the settings a file brought (values outside their keys'
        // range), one line each; the keys are the publishing side's, so it is handed in.
        std::function<std::vector<std::string>(const TMegaIni&)> SettingProblems = {};
    };

    explicit GalleryImport(Services services) : S_(services) {}

    // A file that cannot be read raises and creates nothing. A picture that cannot be
    // decoded is left out and named in one message at the end; everything else of the
    // file is imported.
    void Run(const std::filesystem::path& file);

    // The file read and its pictures' thumbnails made, nothing stored yet.
    struct Prepared {
        std::filesystem::path File;
        TMegaIni Document; // the settings, without the pictures
        struct Picture {
            int Number;
            std::string Pic, Thumb;
        };
        std::vector<Picture> Pictures;
        std::vector<std::pair<int, std::string>> Skipped; // number, problem
        int Pages = 1;
    };
    // Run in two steps: Prepare touches neither the database nor the window, so it may
    // run on another thread, with the thumbnails made on workers threads (0: one per
    // core); progress gets 0 once the file is read, then the picture number reached. Cancelled
    // stops it with nothing made. Store then creates the gallery in one transaction and opens it.
    static std::optional<Prepared> Prepare(const std::filesystem::path& file, int workers,
                                           const std::function<bool()>& cancelled,
                                           const std::function<void(int number)>& progress);
    void Store(Prepared prepared);
    // Before Prepare: the open gallery is saved, as Run does.
    void SaveOpenGallery();
    int Workers = 0;

private:
    Services S_;
};

} // namespace picturon
