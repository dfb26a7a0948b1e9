#pragma once

#include "EditorView.h"
#include "GalleriesView.h"

#include <map>
#include <string>
#include <vector>

// The editor page and galleries page as plain fields, with a log of what was shown.
struct FakeEditorWindow : picturon::EditorView, picturon::GalleriesView {
    std::map<int, picturon::Size> cells;               // cell -> size of the thumbnail shown
    std::map<int, picturon::CellPicture> cellPictures; // cell -> the stored picture it shows
    int selectedCell = 0;
    bool bigShown = false;
    std::string bigProblem;
    std::vector<int> damagedCells;
    std::map<int, std::string> cellNames;
    picturon::Size big;
    // BigViewSize reports this size until a test changes it.
    picturon::Size bigView{400, 300};
    picturon::PictureTexts fields;
    // Both stay 1 until ShowPageButtons is called.
    int visiblePages = 1, boldPage = 1;
    picturon::EditorButtons buttons;
    // -1 means SetImportProgress was never called, and it holds only the last value given;
    // progress, below, keeps every SetProgress value in call order.
    int importProgress = -1;
    std::vector<int> progress;
    std::string title;
    bool editorShown = false;
    bool language1Tab = false;
    std::pair<std::string, std::string> languageNames;

    // EditorView
    void ShowCellThumb(int cell, const picturon::Bitmap* thumb) override {
        // A null thumb removes the entry, so a cell missing from cells is a cell showing no
        // thumbnail.
        if (thumb)
            cells[cell] = {thumb->Width(), thumb->Height()};
        else
            cells.erase(cell);
        // The stored picture is dropped even when a thumb is shown, so a cell that gets a bare
        // thumb does not keep the picture it showed before.
        cellPictures.erase(cell);
    }
    void ShowCellPicture(int cell, const picturon::Bitmap& thumb,
                         const picturon::CellPicture& picture) override {
        // This must run before the assignment below, because ShowCellThumb erases the cell's
        // picture.
        ShowCellThumb(cell, &thumb);
        cellPictures[cell] = picture;
    }
    void NameCell(int cell, const std::string& name) override { cellNames[cell] = name; }
    // Appended on each call, so a cell reported twice appears twice.
    void ShowCellDamaged(int cell) override { damagedCells.push_back(cell); }
    void MarkSelectedCell(int cell) override { selectedCell = cell; }
    void ShowBigPicture(const picturon::Bitmap* picture) override {
        // A null picture also resets big to an empty Size.
        bigShown = picture != nullptr;
        big = picture ? picturon::Size{picture->Width(), picture->Height()} : picturon::Size{};
    }
    picturon::Size BigViewSize() const override { return bigView; }
    // Only bigShown changes here; big keeps its last size, and a later ShowBigPicture does not
    // clear bigProblem.
    void ShowBigPictureProblem(const std::string& text) override {
        bigShown = false;
        bigProblem = text;
    }
    void SetFieldTexts(const picturon::PictureTexts& texts) override { fields = texts; }
    picturon::PictureTexts FieldTexts() const override { return fields; }
    void ShowPageButtons(int visible, int bold) override {
        visiblePages = visible;
        boldPage = bold;
    }
    void SetButtons(const picturon::EditorButtons& b) override { buttons = b; }
    void ShowLanguage1Tab() override { language1Tab = true; }
    void ShowLanguageNames(const std::string& one, const std::string& two) override {
        languageNames = {one, two};
    }
    void SetImportProgress(int value) override { importProgress = value; }
    void ShowEditorPage(const std::string& text) override {
        editorShown = true;
        title = text;
    }

    // ProgressAndCursor
    void SetProgress(int percent) override { progress.push_back(percent); }
    void SetBusy(bool) override {}

    // GalleriesView
    void ShowGalleryList(const std::vector<picturon::GalleryListEntry>&, int) override {}
    void ShowPreview(const std::vector<picturon::PreviewEntry>&) override {}
    void SetGalleryButtonsEnabled(bool) override {}
    void SetTitle(const std::string& text) override { title = text; }
    std::string GalleriesCaption() const override { return "Galleries"; }
    // editorShown becomes true only for the main gallery page and false for any other page.
    void ShowPage(picturon::Page page) override {
        editorShown = page == picturon::Page::MainGallery;
    }
};
