#pragma once

#include "CellGrid.h"
#include "CellPreviews.h"
#include "EditorView.h"
#include "Panels.h"
#include "WidgetTranslation.h"
#include "common/JobThread.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace picturon {
class CellPreviewJob;
class Editor;
} // namespace picturon

namespace picturon::ui {

// The editor page: twelve cells as large as the page allows, the big view with the texts of the
// selected picture in two languages, the picture buttons and the page buttons. Every click and edit
// goes to the editor; the page shows what the editor hands it.
class EditorPage : public QObject, public EditorView {
public:
    EditorPage(QWidget* parent, ControlRegistry& controls);

    using Guard = std::function<void(const std::function<void()>&)>;
    // The editor that receives the page's events, what opens the page with a title, and
    // what runs an action so that an error it raises is shown.
    void Connect(Editor& editor, std::function<void(const std::string&)> showWithTitle,
                 Guard guard);
    // Asks for picture files as the open button does; empty when cancelled.
    std::vector<std::filesystem::path> AskForPictureFiles();
    // Every thumbnail cell gets the hint the translation gave the first.
    void CopyCellHints();

    void SetProgress(int percent) override;
    void SetBusy(bool busy) override;
    void ShowCellThumb(int cell, const Bitmap* thumb) override;
    void ShowCellPicture(int cell, const Bitmap& thumb, const CellPicture& picture) override;
    void ShowCellDamaged(int cell) override;
    void NameCell(int cell, const std::string& name) override;
    void MarkSelectedCell(int cell) override;
    void ShowBigPicture(const Bitmap* picture) override;
    Size BigViewSize() const override;
    void ShowBigPictureProblem(const std::string& text) override;
    void SetFieldTexts(const PictureTexts& texts) override;
    PictureTexts FieldTexts() const override;
    void ShowPageButtons(int visiblePages, int boldPage) override;
    void SetButtons(const EditorButtons& buttons) override;
    void ExplainDisabled(const DisabledReasons& reasons) override;
    void ShowLanguage1Tab() override;
    void ShowLanguageNames(const std::string& language1, const std::string& language2) override;
    // The tabs' captions as the translation set them, shown where a gallery names no language.
    void RememberTabCaptions();
    // The buttons that keys also press name their keys in their hints.
    void AddShortcutsToHints();
    // Names for a screen reader where the page shows no caption: the icon buttons take
    // their hints (before the keys are added), the text fields their boxes' titles.
    void NameControls();
    // The cells as large as the page allows; the buttons' column as wide as the longest
    // caption in the language in use, the picture buttons showing their words where the
    // page has room for them.
    void FitButtons();
    // The cells' grid as laid out now.
    const CellGrid& Grid() const { return Grid_; }
    // Whether cells' previews are being made, or about to be.
    bool MakingPreviews() const { return PreviewsAsked_ || PreviewThread_.Running(); }
    void SetImportProgress(int value) override;
    void ShowEditorPage(const std::string& title) override;

    QWidget* Panel;
    ResizingPanel* Left;
    QWidget* Thumbs;
    QLabel* Selection;
    std::array<QLabel*, 13> CellFrames{}; // 1 to 12
    std::array<QLabel*, 13> Cells{};      // 1 to 12, the pictures inside the frames
    QGroupBox* ProgressBox;
    QProgressBar* Progress;
    ResizingPanel* BigPanel;
    QLabel* Big;
    QTabWidget* Languages;
    QLineEdit* Title1;
    QLineEdit* Title2;
    QPlainTextEdit* Description1;
    QPlainTextEdit* Description2;
    ResizingPanel* Right;
    QWidget* PicButtons;
    QToolButton *OpenPic, *DelPic, *CutPic, *PastePic, *RotateRight, *RotateLeft, *FlipHorizontal,
        *FlipVertical, *SavePicAttr, *AddPage, *RemovePage;
    std::array<QToolButton*, 7> PageButtons{}; // 1 to 6
    QPushButton* RunGallery;
    // Creates what changed and uploads it; its Cancel shows beside the gauge meanwhile.
    QPushButton* Publish;
    QPushButton* CancelPublish = nullptr;
    // Publishes the gallery for the editor's page count, once the texts are stored.
    std::function<void(int pageCount)> PublishGallery;
    // Shows the publish under way, or its end.
    void ShowPublishing(bool running);
    QProgressBar* ImportProgress = nullptr; // the options page's gauge
    // Opens the gallery settings dialog for the editor's page count, once "Generate
    // gallery" has stored the texts.
    std::function<void(int pageCount)> OpenGallerySettings;
    // Stops the adding of pictures; shown beside the gauge while pictures are added.
    QPushButton* CancelAdd = nullptr;
    // Adds the files the open dialog gave off the interface thread, the page's cells
    // loaded again afterwards when reloadPage is set; unset, they are added at once.
    std::function<void(std::vector<std::filesystem::path> files, bool reloadPage)> AddPictures;
    // Where the open dialog starts: the folder pictures were last opened from.
    QString PictureFolder;
    // The open dialog's filter: every picture file the program reads, in any letter case.
    static QString PictureFilter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Act(const std::function<void()>& action) { Guard_(action); }
    void MoveSelection(int step);
    void LayOutCells(const CellGrid& grid);
    // The cell shows its preview, else its thumbnail, a damage mark or nothing.
    void DrawCell(int cell);
    // Starts making the previews the cells want, once the cells of a page are all given.
    void AskForPreviews();
    void MakePreviews();
    void TakePreviews();
    void OpenFiles(const std::vector<std::filesystem::path>& files);

    Editor* Editor_ = nullptr;
    std::function<void(const std::string&)> ShowWithTitle_;
    Guard Guard_;
    bool Filling_ = false;
    int SelectedCell_ = 1;
    QStringList TabCaptions_{"Language 1", "Language 2"};
    std::array<std::string, 2> LanguageNames_;
    CellGrid Grid_;
    std::array<std::optional<Bitmap>, 13> CellThumbs_{};
    std::array<bool, 13> CellDamaged_{};
    CellPreviews Previews_;
    bool PreviewsAsked_ = false;
    std::shared_ptr<CellPreviewJob> PreviewJob_;
    JobThread PreviewThread_{this};
    // The picture buttons in their two columns (the last row holds one).
    std::array<std::array<QToolButton*, 2>, 5> PicturePairs_{};
};

// The lines a description field shows, each wrapped line one line of its own.
std::vector<std::string> ShownLines(const QPlainTextEdit& field);

} // namespace picturon::ui
