// The editor's pages and cells: selecting a cell, filling the cells of a page, the
// page buttons and the buttons that follow the selection.
#include "CellName.h"
#include "ContentDigest.h"
#include "DisabledReasons.h"
#include "Editor.h"
#include "ImageError.h"
#include "MessageFormat.h"

#include <algorithm>

namespace picturon {

Editor::Editor(AppState& state, EditorView& view, Prompter& ask, const Translator& texts)
    : State_(state), View_(view), Ask_(ask), Texts_(texts) {}

// The button states go to the view first, then the reasons. Each reason is translated from the
// "Messages" section with its English text as the key.
void Editor::ShowButtons() {
    View_.SetButtons(Buttons_);
    DisabledReasons reasons =
        WhyDisabled({!State_.GalleryId.empty(), CellShowsPicture_[SelectedThumb_],
                     SelectedPictureShown(), VisiblePages_, BoldPage_});
    for (std::string& reason : reasons)
        reason = Texts_.LangText("Messages", reason);
    View_.ExplainDisabled(reasons);
}

void Editor::NameCells() {
    const CellWords words(Texts_);
    for (int cell = 1; cell <= Cells; ++cell) {
        // A title is read only for a cell holding a picture, from the section of number cell +
        // PageOffset_.
        const std::string title =
            CellShowsPicture_[cell]
                ? State_.GalleryIni.ReadString(Section(cell + PageOffset_), "Title1", "")
                : std::string();
        View_.NameCell(cell, CellName(words, cell, CellShowsPicture_[cell], title));
    }
}

// Delete needs only a row in the cell, shown or damaged. Cut, turn, flip and the text fields also
// need the fields to belong to the selected number, which Image1Click sets only for a picture it
// could show.
void Editor::UpdatePictureButtons() {
    // A damaged picture can be deleted or replaced, nothing else.
    Buttons_.DelPic = CellShowsPicture_[SelectedThumb_];
    Buttons_.CutPic = Buttons_.RotateRight = Buttons_.RotateLeft = Buttons_.FlipHorizontal =
        Buttons_.FlipVertical = Buttons_.Texts = SelectedPictureShown();
    // Every change of a cell's picture ends in a selection, so the names follow it.
    NameCells();
}

void Editor::StoreSettings() {
    if (Gallery_ && State_.GalleryIsOpen())
        Gallery_->SaveGallerySettings();
}

std::optional<Bitmap> Editor::DecodeThumb(const std::string& jpeg) const {
    try {
        TJPEGImage thumb;
        thumb.LoadFromBytes(jpeg);
        return thumb.ToBitmap();
    } catch (const EImageError&) {
        return std::nullopt;
    }
}

Bitmap Editor::BigViewImage(const TJPEGImage& picture) const {
    const Size box = View_.BigViewSize();
    // A view without a big picture (the command line) costs no decoding.
    if (box.Width <= 0 || box.Height <= 0)
        return Bitmap();
    // A picture that fits the box is converted at its own size. Otherwise FitSize gives a size
    // within the box and the picture is shrunk to it.
    if (picture.Width() <= box.Width && picture.Height() <= box.Height)
        return picture.ToBitmap();
    const Size fitted =
        FitSize(picture.Width(), picture.Height(), static_cast<unsigned>(std::max(box.Width, 1)),
                static_cast<unsigned>(std::max(box.Height, 1)));
    return picture.ShrunkTo(fitted.Width, fitted.Height);
}

void Editor::ShowPicture(const std::string& jpeg) {
    TJPEGImage picture;
    // LoadFromBytes throws EImageError on bad data; Image1Click catches it.
    picture.LoadFromBytes(jpeg);
    // A picture just added there is shown as it was made, not decoded again.
    const Bitmap shown = AddedView_ && AddedView_->first == SelectedNumber()
                             ? std::move(AddedView_->second)
                             : BigViewImage(picture);
    // The view is reset even when its number did not match, so a stale view is never shown later.
    AddedView_.reset();
    BigPicture_ = std::move(picture);
    View_.ShowBigPicture(&shown);
}

void Editor::Image1Click(int cell) {
    BusyCursor busy(View_);
    // Out-of-range cells are clamped to 1 to 12.
    SelectedThumb_ = std::clamp(cell, 1, Cells);
    View_.MarkSelectedCell(SelectedThumb_);
    const int number = SelectedNumber();
    const auto row = State_.GalleryId.empty()
                         ? std::nullopt
                         : State_.Store().SelectPicture(State_.GalleryId, number);
    // A row counts as a picture even when it cannot be shown, so Delete stays available.
    CellShowsPicture_[SelectedThumb_] = row.has_value();
    // The fields belong to no picture until showing succeeds; on failure they stay at 0, and
    // nothing typed is saved into this section.
    FieldsPicture_ = 0;
    if (!row) {
        ClearPictureView();
    } else {
        std::string problem;
        try {
            // An empty picture blob is reported like a decode failure.
            if (row->Pic.empty())
                problem = "Picture " + std::to_string(number) +
                          " has no picture data. Add a picture here to replace it, or delete it.";
            else
                ShowPicture(row->Pic);
        } catch (const EImageError& e) {
            problem = "Picture " + std::to_string(number) + " cannot be shown: " + e.what();
        }
        if (problem.empty()) {
            FieldsPicture_ = number;
            const std::string section = Section(number);
            PictureTexts texts;
            texts.Title1 = State_.GalleryIni.ReadString(section, "Title1", "");
            texts.Description1 = State_.GalleryIni.ReadStrings(section, "Description1");
            texts.Description2 = State_.GalleryIni.ReadStrings(section, "Description2");
            texts.Title2 = State_.GalleryIni.ReadString(section, "Title2", "");
            View_.SetFieldTexts(texts);
        } else {
            // The fields must not keep another picture's texts: they would be saved here.
            BigPicture_.reset();
            View_.ShowBigPictureProblem(problem);
            View_.SetFieldTexts({});
        }
    }
    UpdatePictureButtons();
    // FieldsChanged sets the Save texts button from the new fields and sends all buttons to the
    // view.
    FieldsChanged();
}

void Editor::CellClick(int cell) {
    // Image1Click sets FieldsPicture_ to 0, so the texts typed for the cell being left must be
    // saved first.
    KeepTypedTexts();
    Image1Click(cell);
}

void Editor::ShowLanguageNames() {
    View_.ShowLanguageNames(State_.GalleryIni.ReadString("Gallery", "Language 1", ""),
                            State_.GalleryIni.ReadString("Gallery", "Language 2", ""));
}

void Editor::ClearPictureView() {
    BigPicture_.reset();
    FieldsPicture_ = 0;
    View_.ShowBigPicture(nullptr);
    CellShowsPicture_[SelectedThumb_] = false;
    View_.ShowCellThumb(SelectedThumb_, nullptr);
    View_.SetFieldTexts({});
}

CellPicture Editor::StoredPicture(int number, const std::string& thumb) {
    // The marker is the thumbnail digest, so a turned or replaced picture gets a new preview key.
    return {State_.Store().Database().Path(), State_.GalleryId, number, DigestOf(thumb)};
}

void Editor::LoadPageThumbs() {
    for (int cell = 1; cell <= Cells; ++cell) {
        const int number = cell + PageOffset_;
        const auto thumb = State_.GalleryId.empty()
                               ? std::nullopt
                               : State_.Store().CellThumb(State_.GalleryId, number);
        // A row with an empty or undecodable thumbnail still holds a picture: the cell is cleared
        // and then marked damaged.
        CellShowsPicture_[cell] = thumb.has_value();
        std::optional<Bitmap> bitmap;
        if (thumb && !thumb->empty())
            bitmap = DecodeThumb(*thumb);
        if (bitmap)
            View_.ShowCellPicture(cell, *bitmap, StoredPicture(number, *thumb));
        else
            View_.ShowCellThumb(cell, nullptr);
        if (thumb && !bitmap)
            View_.ShowCellDamaged(cell);
    }
    RefreshPasteButton();
    ShowLanguageNames();
    // Loading a page always ends with its first cell selected.
    Image1Click(1);
}

void Editor::PageButtonClick(int page) {
    BusyCursor busy(View_);
    // The typed texts are saved before LoadPageThumbs resets the fields for the new page.
    KeepTypedTexts();
    page = std::clamp(page, 1, VisiblePages_);
    // Example: page 3 gives offset 24, so the cells show numbers 25 to 36.
    PageOffset_ = (page - 1) * Cells;
    BoldPage_ = page;
    // Only the last visible page can be removed, and never page 1.
    Buttons_.RemovePage = page == VisiblePages_ && page != 1;
    View_.ShowPageButtons(VisiblePages_, BoldPage_);
    LoadPageThumbs();
}

void Editor::AddPageClick() {
    if (VisiblePages_ >= Pages)
        return;
    ShowPages(VisiblePages_ + 1);
    State_.GalleryIni.WriteInteger("Gallery", "LastPage", VisiblePages_);
    StoreSettings();
}

void Editor::RemovePageClick() {
    const int page = PageOffset_ / Cells + 1;
    if (page != VisiblePages_ || page == 1)
        return;
    std::vector<int> pictures;
    // The pictures are gathered before asking, so the question can give their count.
    for (int number = PageOffset_ + 1; number <= PageOffset_ + Cells; ++number)
        if (!State_.GalleryId.empty() &&
            State_.Store().PictureNumberTaken(State_.GalleryId, number))
            pictures.push_back(number);
    // A page goes with its pictures, and the question says so.
    std::string question = Texts_.LangText("Messages", "Are you sure?");
    if (!pictures.empty())
        question = FormatText(Texts_.LangText("Messages", "Remove page %d? Its %d pictures and "
                                                          "their texts will be deleted."),
                              {std::to_string(page), std::to_string(pictures.size())});
    if (!Ask_.ConfirmDefaultNo(question))
        return;
    // If any step below throws, these settings lines are put back, the transaction is left
    // uncommitted and the exception passes on.
    const std::vector<std::string> before = State_.GalleryIni.Lines();
    // Cleared so the removed page's texts are not written into erased sections later.
    FieldsPicture_ = 0; // its picture goes with the page
    try {
        std::optional<TSQLiteTransaction> transaction;
        // Without a gallery there is no transaction, and the picture list is empty.
        if (!State_.GalleryId.empty())
            transaction.emplace(State_.Store().Database());
        for (const int number : pictures)
            State_.Store().DeletePicture(State_.GalleryId, number);
        for (int number = PageOffset_ + 1; number <= PageOffset_ + Cells; ++number)
            State_.GalleryIni.EraseSection(Section(number));
        VisiblePages_ = page - 1;
        // Example: removing page 3 leaves two pages, offset 12 and page 2 bold.
        PageOffset_ = (page - 2) * Cells;
        BoldPage_ = page - 1;
        Buttons_.AddPage = true;
        Buttons_.RemovePage = BoldPage_ == VisiblePages_ && BoldPage_ != 1;
        State_.GalleryIni.WriteInteger("Gallery", "LastPage", VisiblePages_);
        StoreSettings();
        if (transaction)
            transaction->Commit();
    } catch (...) {
        State_.GalleryIni.Lines() = before;
        // Reads LastPage from the restored settings to reset the visible page count and buttons.
        RefreshPageButtons();
        throw;
    }
    // The previous page is shown as its button would, but the texts of the removed
    // page's selected cell are not written back.
    View_.ShowPageButtons(VisiblePages_, BoldPage_);
    LoadPageThumbs();
    UpdateRunButton();
}

void Editor::ShowPages(int visiblePages) {
    // Clamped to 1 to 6 pages.
    VisiblePages_ = std::clamp(visiblePages, 1, Pages);
    const int shown = PageOffset_ / Cells + 1;
    Buttons_.AddPage = VisiblePages_ < Pages;
    // RemovePage follows the page of PageOffset_, not BoldPage_.
    Buttons_.RemovePage = shown == VisiblePages_ && shown != 1;
    View_.ShowPageButtons(VisiblePages_, BoldPage_);
    ShowButtons();
}

void Editor::RefreshPageButtons() {
    // A gallery without LastPage shows one page.
    ShowPages(State_.GalleryIni.ReadInteger("Gallery", "LastPage", 1));
}

void Editor::UpdateRunButton() {
    // The settings can be made before the first picture is in.
    Buttons_.RunGallery = !State_.GalleryId.empty();
    ShowButtons();
}

void Editor::ShowFirstPageButtonOnly() {
    BoldPage_ = 1;
    ShowPages(1);
}

void Editor::SetPageOffset(int offset) {
    // Rounds the offset down to a page start within six pages. Example: 30 gives 30 / 12 = 2, so
    // offset 24 and page 3.
    PageOffset_ = std::clamp(offset / Cells, 0, Pages - 1) * Cells;
    BoldPage_ = PageOffset_ / Cells + 1;
    ShowPages(VisiblePages_);
}

void Editor::DisableForNewGallery() {
    Buttons_.DelPic = false;
    Buttons_.RunGallery = !State_.GalleryId.empty();
    ShowButtons();
}

void Editor::BigViewResized() {
    // The picture is copied before ShowPicture assigns BigPicture_. ShowPicture takes bytes, so
    // the copy is saved and decoded again at the new size.
    KeepTypedTexts();
    if (!BigPicture_)
        return;
    const TJPEGImage picture = *BigPicture_;
    ShowPicture(picture.SaveToBytes());
}

int Editor::PrepareGenerate() {
    // The settings are written so the dialog reads what the editor holds.
    StoreSettings();
    return VisiblePages_;
}

} // namespace picturon
