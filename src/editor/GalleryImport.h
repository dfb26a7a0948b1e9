#pragma once

#include "AppState.h"
#include "Clock.h"
#include "Editor.h"
#include "EditorView.h"
#include "GalleryActions.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <filesystem>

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
    };

    explicit GalleryImport(Services services) : S_(services) {}

    // A file that cannot be read raises and creates nothing. A picture that cannot be
    // decoded is left out and named in one message at the end; everything else of the
    // file is imported.
    void Run(const std::filesystem::path& file);

private:
    Services S_;
};

} // namespace picturon
