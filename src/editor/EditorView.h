#pragma once

#include "Bitmap.h"
#include "DisabledReasons.h"
#include "Fit.h"
#include "ProgressAndCursor.h"

#include <filesystem>
#include <string>
#include <vector>

namespace picturon {

// The four text fields of a picture; a description is a list of lines.
struct PictureTexts {
    std::string Title1;
    std::string Title2;
    std::vector<std::string> Description1;
    std::vector<std::string> Description2;
    friend bool operator==(const PictureTexts&, const PictureTexts&) = default;
};

// The texts as they can be stored: a title is one line (line breaks become blanks), a
// description line holds no line break (a pasted one makes more lines).
PictureTexts StorableTexts(const PictureTexts& texts);

// Which buttons of the editor page can be pressed.
struct EditorButtons {
    bool DelPic = false;
    bool CutPic = false;
    bool RotateRight = false;
    bool RotateLeft = false;
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    bool PastePic = false;
    bool RunGallery = false;
    bool AddPage = true;
    bool RemovePage = false;
    bool SavePicAttr = false;
    bool Texts = false; // the four text fields: only for a picture that is shown
    friend bool operator==(const EditorButtons&, const EditorButtons&) = default;
};

// Where a cell's picture is stored, so a view can draw the cell larger than its thumbnail.
struct CellPicture {
    std::filesystem::path Database;
    std::string Gallery;
    int Number = 0;
    // Changes whenever the picture does: the digest of its thumbnail, which every rotate,
    // flip and replace makes anew.
    std::string Marker;
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

// What the editor page shows; the window renders it and hands back the typed texts.
class EditorView : public ProgressAndCursor {
public:
    // A cell (1 to 12) shows its thumbnail, or nothing for null.
    virtual void ShowCellThumb(int cell, const Bitmap* thumb) = 0;
    // A cell (1 to 12) shows a stored picture by its thumbnail; a view that draws its
    // cells larger may draw them from the picture.
    virtual void ShowCellPicture(int cell, const Bitmap& thumb, const CellPicture& picture) {
        static_cast<void>(picture);
        ShowCellThumb(cell, &thumb);
    }
    // What a screen reader calls the cell (1 to 12).
    virtual void NameCell(int cell, const std::string& name) {
        static_cast<void>(cell);
        static_cast<void>(name);
    }
    // The cell holds a picture that cannot be shown (no picture data, or damaged data).
    virtual void ShowCellDamaged(int cell) = 0;
    // The selection frame moves to the cell.
    virtual void MarkSelectedCell(int cell) = 0;
    // The big view shows the picture, already fitted to BigViewSize(), or nothing.
    virtual void ShowBigPicture(const Bitmap* picture) = 0;
    virtual Size BigViewSize() const = 0;
    // The big view tells why the selected picture cannot be shown.
    virtual void ShowBigPictureProblem(const std::string& text) = 0;
    virtual void SetFieldTexts(const PictureTexts& texts) = 0;
    virtual PictureTexts FieldTexts() const = 0;
    // Page buttons 1 to visiblePages are shown; the caption of boldPage is bold.
    virtual void ShowPageButtons(int visiblePages, int boldPage) = 0;
    virtual void SetButtons(const EditorButtons& buttons) = 0;
    // Why each button that cannot be pressed now cannot, and what makes it pressable.
    virtual void ExplainDisabled(const DisabledReasons& reasons) { static_cast<void>(reasons); }
    virtual void ShowLanguage1Tab() = 0;
    // The text tabs are named after the gallery's two languages; an empty name keeps the
    // tab's own caption.
    virtual void ShowLanguageNames(const std::string& language1, const std::string& language2) {
        static_cast<void>(language1);
        static_cast<void>(language2);
    }
    // The progress bar of the gallery data file import, 0 to 72.
    virtual void SetImportProgress(int value) = 0;
    // The editor page is shown with the open gallery's name in the title bar.
    virtual void ShowEditorPage(const std::string& title) = 0;
};

} // namespace picturon
