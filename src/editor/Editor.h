#pragma once

#include "AppState.h"
#include "EditorLink.h"
#include "EditorView.h"
#include "GalleryActions.h"
#include "JpegImage.h"
#include "LosslessTransform.h"
#include "PreparedPicture.h"
#include "Prompter.h"
#include "TranslationScript.h"

#include <filesystem>
#include <functional>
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
    int ShownEditorPage() const override { return PageOffset_ / Cells + 1; }
    void GoToEditorPage(int page) override { PageButtonClick(page); }
    void UpdateRunButton() override;
    void ClearPictureView();
    // The cells of the page named for a screen reader by number and language-1 title.
    void NameCells();
    // The text tabs show the open gallery's language names.
    void ShowLanguageNames();
    // The big view changed its size: its picture is shown anew at the new size.
    void BigViewResized();

    // Picture texts.
    // Writes the four fields into the section of the picture they were filled for (an
    // empty language-1 title leaves the stored one); true when that changed the settings
    // document.
    // Fields of an empty cell or of a picture that could not be shown go nowhere.
    bool SavePictureTexts();
    // Before anything leaves the selected picture: its typed texts are stored, with the
    // settings, when they changed.
    void KeepTypedTexts();
    void StoreTypedTexts() override { SavePictureTexts(); }
    // Nobody types into the fields (a session without a window): leaving the picture
    // writes nothing from them, so texts set in the settings meanwhile are kept.
    void DetachFields() { FieldsPicture_ = 0; }
    // The Save texts button (also Ctrl+S).
    void SavePicAttrClick();
    // Any of the four text fields changed.
    void FieldsChanged();

    // Adding pictures.
    void OpenPictureFiles(const std::vector<std::filesystem::path>& files);
    void DropFiles(const std::vector<std::filesystem::path>& files);
    // What the open dialog's files and dropped files add, once the typed texts are kept:
    // pictures Picturon reads (the others named in a message), dropped ones that exist.
    std::vector<std::filesystem::path> FilesToOpen(const std::vector<std::filesystem::path>& files);
    std::vector<std::filesystem::path>
    FilesDropped(const std::vector<std::filesystem::path>& files);
    // Files from the selected cell on, one number each; a file that cannot be read is
    // skipped and named in one message at the end.
    void AddPictureFiles(const std::vector<std::filesystem::path>& files);
    // Each file after the highest number in use when it is stored (another program may
    // be adding too); a file that cannot be read is skipped and named at the end.
    void AppendPictureFiles(const std::vector<std::filesystem::path>& files);

    // A batch of added files in three steps, so that the pictures can be made on other
    // threads (PreparePictureFiles) while this one stores each as it comes.
    struct AddBatch {
        std::vector<std::filesystem::path> Files;
        bool Append = false;     // each after the highest number, as AppendPictureFiles
        bool ReloadPage = false; // the page's cells are loaded again at the end
        int Start = 0;           // the number of the selected cell
        int Next = 0;            // the next number to try
        int NoRoom = 0;          // files for which no number was left
        int Stored = 0;
        std::string Skipped; // files that could not be added, a line each
        // The big view of the picture stored at the selected cell, shown again at the end.
        std::optional<std::pair<int, Bitmap>> SelectedView;
    };
    // As AddPictureFiles (or AppendPictureFiles) begins: none when nothing is to be added
    // (no gallery given, or the one picture at the cell is to stay).
    std::optional<AddBatch> BeginAdd(const std::vector<std::filesystem::path>& files, bool append,
                                     bool reloadPage);
    // Stores one picture of the batch in its own transaction and shows it.
    void AddPrepared(AddBatch& batch, PreparedPicture&& picture);
    // Pages, buttons and the selected cell after the batch (also a cancelled one), and
    // the files that could not be added.
    void FinishAdd(AddBatch& batch);
    // The size pictures are fitted to for the big view; asked on this thread.
    Size BigViewSize() const { return View_.BigViewSize(); }
    // Threads that decode added pictures; 0 is one per core.
    void SetWorkers(int workers) { Workers_ = workers; }
    int Workers() const { return Workers_; }

    // Stores the file (or the cut picture) at number, or after the highest number in use
    // for 0, with its texts and the settings; returns the number used.
    int AddPicture(const std::optional<std::filesystem::path>& file, int number);
    void StorePictureBlobs(const TJPEGImage& picture, const TJPEGImage& thumb, int number);
    // Told of each added file once it is stored for good.
    std::function<void(int number, const std::filesystem::path& file)> PictureAdded;

    // Picture operations.
    void DeletePicture(bool confirm);
    void CutPicture();
    void PastePicture();
    // Paste is possible while a cut picture waits in the database, also one cut before
    // the program last ended.
    void RefreshPasteButton();
    // "RR", "RL", "FH" or "FV".
    void TransformPicture(const std::string& code);
    // Turns the stored picture at number and makes its thumbnail anew; false when the
    // number holds none. Only the JPEG's orientation changes: it loses nothing.
    bool TurnPicture(int number, PictureTurn turn);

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
    struct NewPicture {
        std::shared_ptr<const std::string> Pic;
        std::string Thumb;
        Bitmap ThumbView, BigView;
        PictureTexts Texts;
    };
    // The three steps of a batch on this thread, the decoding on the workers.
    void AddNow(const std::vector<std::filesystem::path>& files, bool append, bool reloadPage);
    NewPicture PictureFromCut() const;
    // Shows the picture, stores it at number (0: after the highest) and tells of it.
    int StoreAndShow(NewPicture& added, int number);
    int StoreNewPicture(const NewPicture& added, int number);
    void TellSkipped(const std::string& skipped);

    std::string Section(int number) const { return "Pic" + std::to_string(number); }
    void ShowButtons();
    void UpdatePictureButtons();
    void StoreSettings();
    // The picture fitted into the big view, never enlarged.
    Bitmap BigViewImage(const TJPEGImage& picture) const;
    void ShowPicture(const std::string& jpeg);
    // The stored picture at number whose thumbnail is thumb, as a cell names it.
    CellPicture StoredPicture(int number, const std::string& thumb);
    // None for a thumbnail that cannot be decoded.
    std::optional<Bitmap> DecodeThumb(const std::string& jpeg) const;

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
    // The number whose texts the fields show; 0 when they belong to no picture.
    int FieldsPicture_ = 0;
    bool SelectedPictureShown() const {
        return FieldsPicture_ != 0 && FieldsPicture_ == SelectedNumber();
    }
    // Asks before a picture at number is replaced; true when there is none or Yes.
    bool MayReplace(int number);
    std::optional<TJPEGImage> BigPicture_; // the full picture of the selected cell
    // The big view of a picture just added at the selected number, shown without
    // decoding it again; used once.
    std::optional<std::pair<int, Bitmap>> AddedView_;
    int Workers_ = 0;
    EditorButtons Buttons_;
    CutPictureRow Cut_; // the cut picture being pasted
};

} // namespace picturon
