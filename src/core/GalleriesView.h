#pragma once

#include "GalleryStore.h"
#include "Page.h"
#include "ProgressAndCursor.h"

#include <string>
#include <vector>

namespace picturon {

// One line of the preview of a gallery: its thumbnail and the titles of both languages.
struct PreviewEntry {
    std::string Thumb; // JPEG bytes of the 48 x 48 thumbnail; empty when none is stored
    std::string Title1;
    std::string Title2;
};

// What the galleries page and the main window's title bar show.
class GalleriesView : public ProgressAndCursor {
public:
    // The gallery list; selected is the index of the selected entry or -1.
    virtual void ShowGalleryList(const std::vector<GalleryListEntry>& galleries, int selected) = 0;
    virtual void ShowPreview(const std::vector<PreviewEntry>& entries) = 0;
    // Delete, rename and load.
    virtual void SetGalleryButtonsEnabled(bool enabled) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // The translated caption of the Galleries menu button.
    virtual std::string GalleriesCaption() const = 0;
    virtual void ShowPage(Page page) = 0;
    // The page shown now.
    virtual Page PageShown() const { return Page::Projects; }
};

} // namespace picturon
