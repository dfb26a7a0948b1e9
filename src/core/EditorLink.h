#pragma once

namespace picturon {

// What the gallery operations need of the editor page.
class EditorLink {
public:
    virtual ~EditorLink() = default;

    // The number of visible page buttons (1 to 6).
    virtual int LastVisiblePage() const = 0;
    // Shows the page buttons that "LastPage" of the settings document asks for.
    virtual void RefreshPageButtons() = 0;
    // Leaves only the first page button visible.
    virtual void ShowFirstPageButtonOnly() = 0;
    virtual void SetPageOffset(int offset) = 0;
    // Disables deleting a picture and generating the gallery.
    virtual void DisableForNewGallery() = 0;
    // Enables generating exactly when the open gallery has a picture.
    virtual void UpdateRunButton() = 0;
    // Refills the twelve cells of the page shown and selects the first cell.
    virtual void LoadPageThumbs() = 0;
    // Selects the first cell and shows its picture and texts.
    virtual void SelectFirstCell() = 0;
    // Writes the texts typed for the selected picture into the settings document, so
    // that storing the settings stores them too.
    virtual void StoreTypedTexts() {}
    // The page of the gallery shown, 1 to 6.
    virtual int ShownEditorPage() const { return 1; }
    // Shows that page as its button would (within the pages there are).
    virtual void GoToEditorPage(int page) { static_cast<void>(page); }
};

} // namespace picturon
