#pragma once

#include "AppState.h"
#include "Clock.h"
#include "EditorLink.h"
#include "GalleriesView.h"
#include "GalleryActions.h"
#include "PasswordStore.h"
#include "ProgramOptions.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <functional>
#include <string>
#include <vector>

namespace picturon {

// The galleries page: listing, previewing, creating, renaming, deleting and loading
// galleries, and moving the open gallery's settings document to the database.
class GalleryProjects : public GalleryActions {
public:
    struct Services {
        AppState& State;
        GalleriesView& View;
        EditorLink& Editor;
        Prompter& Ask;
        const Translator& Texts;
        const Clock& Time;
        PasswordStore& Passwords;
        char DecimalSeparator = '.';
    };

    explicit GalleryProjects(Services services) : S_(services) {}

    // Fills the settings document of a gallery made by New from its name; it is stored
    // with the gallery at once. Without it a new gallery starts with no settings.
    using SettingsFiller = std::function<void(TMegaIni& settings, const std::string& name)>;
    void SetNewGallerySettings(SettingsFiller fill) { FillNew_ = std::move(fill); }

    // The Galleries menu button: stores the open gallery and shows the list.
    void GalleriesAction();
    void ListGalleries();
    // A click in the list; index -1 when the click selected nothing.
    void EntryClick(int index);
    void PreviewGallery();
    void NewGallery() override;
    void ResetForNewGallery();
    void RenameGallery();
    void DeleteGallery();
    void LoadGallery();
    // At start: opens the gallery of the last run on the page it was on, when it still
    // exists; otherwise the galleries page stays as it is.
    void Reopen(const OpenPlace& place);
    // Stores the open gallery's settings document with its page count.
    void SaveGallerySettings() override;
    // The Editor menu button.
    void EditorAction();
    // Another page of the window is shown (options, help, about): what was typed for the
    // open gallery is stored first.
    void StoreOpenGallery();

    const std::vector<GalleryListEntry>& Entries() const { return Entries_; }
    int SelectedIndex() const { return Selected_; }

private:
    const GalleryListEntry* SelectedEntry() const;
    void ShowList();
    std::string NewGalleryId() const;

    Services S_;
    std::vector<GalleryListEntry> Entries_;
    int Selected_ = -1;
    SettingsFiller FillNew_;
};

} // namespace picturon
