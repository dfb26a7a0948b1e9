#pragma once

#include "AppState.h"
#include "EditorLink.h"
#include "EditorView.h"
#include "GalleryActions.h"
#include "JpegImage.h"
#include "PicCopyData.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace picturon {

// The editor page: twelve cells of one page of the open gallery, the selected picture
// with its texts, and the operations on pictures and pages. The window forwards
// clicks, drops and edits here and shows what the editor hands to its view.
class Editor : public EditorLink {
public:
    static constexpr int Cells = 12;
    static constexpr int Pages = 6;
    static constexpr int MaxPictures = Cells * Pages;
    static constexpr int ThumbSize = 48;

    Editor(AppState& state, EditorView& view, Prompter& ask, const Translator& texts);

    // The gallery operations this editor starts and saves through; set once.
    void Connect(GalleryActions& gallery) { Gallery_ = &gallery; }

    int SelectedThumb() const { return SelectedThumb_; }
    int PageOffset() const { return PageOffset_; }
    int SelectedNumber() const { return SelectedThumb_ + PageOffset_; }
    const EditorButtons& Buttons() const { return Buttons_; }
    const TPicCopyData& PicCopy() const { return PicCopy_; }

    // Pages and cells.
    void Image1Click(int cell);
    // A click on a cell by the user: the texts of the picture left are kept first.
    void CellClick(int cell);
    void LoadPageThumbs() override;
    void PageButtonClick(int page);
    void AddPageClick();
    void RemovePageClick();
    void RefreshPageButtons() override;
    int LastVisiblePage() const override { return VisiblePages_; }
    void UpdateRunButton() override;
    void ClearPictureView();
    // The big view changed its size: its picture is shown anew at the new size.
    void BigViewResized();

    // Picture texts.
    // Writes the four fields into the selected picture's section while the language-1
    // title is not empty; true when that changed the settings document.
    bool SavePictureTexts();
    // The Save texts button (also Ctrl+S).
    void SavePicAttrClick();
    // Any of the four text fields changed.
    void FieldsChanged();

    // Adding pictures.
    void OpenPictureFiles(const std::vector<std::filesystem::path>& files);
    void DropFiles(const std::vector<std::filesystem::path>& files);
    void AddPictureFiles(const std::vector<std::filesystem::path>& files);
    void AddPicture(const std::optional<std::filesystem::path>& file, int number);
    void StorePictureBlobs(const TJPEGImage& picture, const TJPEGImage& thumb, int number);

    // Picture operations.
    void DeletePicture(bool confirm);
    void CutPicture();
    void PastePicture();
    // "RR", "RL", "FH" or "FV".
    void TransformPicture(const std::string& code);

    // Before the gallery settings dialog opens: the selected picture's texts and the
    // settings are stored; the page count is returned.
    int PrepareGenerate();

    // Page state set by the gallery data file import.
    void ShowPages(int visiblePages);

    // EditorLink, for the gallery operations.
    void ShowFirstPageButtonOnly() override;
    void SetPageOffset(int offset) override;
    void DisableForNewGallery() override;
    void SelectFirstCell() override { Image1Click(1); }

private:
    std::string Section(int number) const { return "Pic" + std::to_string(number); }
    void ShowButtons();
    void UpdatePictureButtons();
    void StoreSettings();
    // The picture fitted into the big view, never enlarged.
    Bitmap BigViewImage(const TJPEGImage& picture) const;
    void ShowPicture(const std::string& jpeg, int number);
    Bitmap DecodeThumb(const std::string& jpeg, int number) const;

    AppState& State_;
    EditorView& View_;
    Prompter& Ask_;
    const Translator& Texts_;
    GalleryActions* Gallery_ = nullptr;

    int SelectedThumb_ = 1;
    int PageOffset_ = 0;
    int VisiblePages_ = 1;
    int BoldPage_ = 1;
    bool CellShowsPicture_[Cells + 1] = {};
    std::optional<TJPEGImage> BigPicture_; // the full picture of the selected cell
    EditorButtons Buttons_;
    TPicCopyData PicCopy_;
};

} // namespace picturon
