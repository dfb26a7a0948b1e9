/*
 * Builds and drives the editor page: a left column of twelve thumbnail cells above a progress
 * gauge, a middle big view above two language tabs with a title and description each, and a right
 * column of picture and page buttons. The constructor only makes and places the controls. Connect
 * then ties them to an Editor, and each click and key runs through Act into the Editor, which
 * answers through the Show, Set and Name methods here. A cell shows a damage mark, a finished
 * preview or its thumbnail, in that order of preference; previews are made on a background thread
 * by CellPreviewJob. On each resize of the page, FitButtons picks the cell grid and whether the
 * buttons show words.
 */
#include "EditorPage.h"

#include "ButtonWords.h"
#include "CellPreviewJob.h"
#include "Editor.h"
#include "PictureFile.h"
#include "PictureImage.h"
#include "common/DisabledHint.h"
#include "common/Icons.h"
#include "look/ClassicColors.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace picturon::ui {

namespace {

// The picture buttons: icon-only width, height and the room between them.
constexpr int IconButtonWidth = 44, ButtonHeight = 30, ButtonSpacing = 4;
// What the big picture and its texts keep of the page's width before the buttons get words.
constexpr int LeastMiddleWidth = 400;
// The right column's room around the buttons.
constexpr int RightMargins = 8;
// As image viewers turn pictures.
const QKeySequence RotateRightKey(Qt::CTRL | Qt::Key_R);
// eventFilter compares each rotate key with the whole pressed combination, so Ctrl+Shift+R never
// counts as Ctrl+R.
const QKeySequence RotateLeftKey(Qt::CTRL | Qt::SHIFT | Qt::Key_R);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Gives the pixmap the screen's ratio, so a bitmap made in device pixels shows at its logical
// size: 160 pixels at ratio 2 take 80 logical pixels.
QPixmap ScreenPixmap(const Bitmap& bitmap, qreal ratio) {
    QPixmap pixmap = QPixmap::fromImage(ToQImage(bitmap));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The reverse of Paragraphs: one line per paragraph, and an empty list gives an empty text.
QString JoinLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const auto& line : lines)
        list << Q(line);
    return list.join('\n');
}

} // namespace

// The paragraphs typed, however the field wraps them on screen.
std::vector<std::string> Paragraphs(const QPlainTextEdit& field) {
    // Each text block is one paragraph, so "a", an empty line and "b" give {"a", "", "b"}.
    std::vector<std::string> paragraphs;
    for (QTextBlock block = field.document()->firstBlock(); block.isValid(); block = block.next())
        paragraphs.push_back(block.text().toStdString());
    // An empty field holds no paragraphs.
    if (paragraphs.size() == 1 && paragraphs.front().empty())
        paragraphs.clear();
    return paragraphs;
}

EditorPage::EditorPage(QWidget* parent, ControlRegistry& controls) {
    Panel = controls.Add(new QWidget(parent), "pnlMainGallery", ControlKind::Panel);
    Panel->installEventFilter(this); // the picture buttons show words where there is room

    // Left: the twelve cells with the red selection frame behind them, and the gauge.
    Left = controls.Add(new ResizingPanel(Panel), "pnlMainLeft", ControlKind::Panel);
    Thumbs = controls.Add(new QWidget(Left), "pnlThumbs", ControlKind::Panel);
    // Thumbs takes the keyboard focus, so arrows and shortcuts reach eventFilter through the
    // filter installed next.
    Thumbs->setFocusPolicy(Qt::StrongFocus);
    Thumbs->installEventFilter(this);
    Selection = controls.Add(new QLabel(Thumbs), "shpSelected", ControlKind::Panel);
    // The desktop's selection colour; red in the Classic look.
    Selection->setAutoFillBackground(true);
    Selection->setBackgroundRole(QPalette::Highlight);
    SetClassicColors(Selection, {{QPalette::Highlight, Qt::red}});
    // Cells are numbered 1 to 12, and CellFrames and Cells are indexed by that number as it is.
    for (int cell = 1; cell <= 12; ++cell) {
        auto* frame = controls.Add(new QLabel(Thumbs), qPrintable(QString("pnlImg%1").arg(cell)),
                                   ControlKind::Panel);
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        auto* image = controls.Add(new QLabel(frame), qPrintable(QString("Image%1").arg(cell)),
                                   ControlKind::Panel);
        image->setAlignment(Qt::AlignCenter);
        // Each image is filtered for mouse presses and tagged with its cell number, which
        // eventFilter reads back; widgets without the property read as 0.
        image->installEventFilter(this);
        image->setProperty("cell", cell);
        CellFrames[static_cast<std::size_t>(cell)] = frame;
        Cells[static_cast<std::size_t>(cell)] = image;
    }
    // Only cell 1's hint is set here; CopyCellHints copies it to cells 2 to 12.
    Cells[1]->setToolTip("Click to enlarge, doubleclick to open picture");
    CopyCellHints();
    // Laid out with the starting Grid_ before the page has a size; FitButtons lays the cells out
    // again once the page is resized.
    LayOutCells(Grid_);
    ProgressBox = controls.Add(new QGroupBox(Left), "gbxProgress", ControlKind::GroupBox);
    Progress = controls.Add(new QProgressBar(ProgressBox), "gauProgress", ControlKind::Panel);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    (new QVBoxLayout(ProgressBox))->addWidget(Progress);
    CancelAdd = new QPushButton(ProgressBox);
    CancelAdd->setObjectName("btnCancelAdd");
    // Turns the gauge's layout into a row, so the cancel buttons sit beside the gauge.
    static_cast<QBoxLayout*>(ProgressBox->layout())->setDirection(QBoxLayout::LeftToRight);
    ProgressBox->layout()->addWidget(CancelAdd);
    CancelAdd->hide();
    CancelPublish = controls.Add(new QPushButton("Cancel", ProgressBox), "btnCancelPublish",
                                 ControlKind::Button);
    ProgressBox->layout()->addWidget(CancelPublish);
    CancelPublish->hide();
    ProgressBox->setFixedHeight(40);
    // Keeps the gauge at the bottom of the left column and centres the cells in the room above it.
    // With a column 600 high, a 40-pixel gauge and cells 400 high, the cells start at y = (600 −
    // 40) / 2 − 200 = 80.
    Left->OnResize = [this] {
        ProgressBox->setGeometry(0, Left->height() - ProgressBox->height(), Left->width(),
                                 ProgressBox->height());
        Thumbs->move(4, (Left->height() - ProgressBox->height()) / 2 - Thumbs->height() / 2);
    };

    // Middle: the big view over the two language tabs.
    auto* middle = new QWidget(Panel);
    BigPanel = controls.Add(new ResizingPanel(middle), "pnlImgBig", ControlKind::Panel);
    Big = controls.Add(new QLabel(BigPanel), "ImgBig1", ControlKind::Panel);
    Big->setAlignment(Qt::AlignCenter);
    // The picture is fitted to the view, never the view to the picture: the window can
    // always be made smaller.
    Big->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Big->setMinimumSize(1, 1);
    (new QVBoxLayout(BigPanel))->addWidget(Big);
    BigPanel->layout()->setContentsMargins(0, 0, 0, 0);
    Languages = controls.Add(new QTabWidget(middle), "pgcLanguage", ControlKind::Panel);
    // The tabs keep a fixed height, so any growth of the window goes to the big view, which has
    // stretch 1 in the middle column.
    Languages->setFixedHeight(200);
    // Named by the tab shown, as the focus stays on the tabs.
    connect(Languages, &QTabWidget::currentChanged, this,
            [this](int tab) { Languages->setAccessibleName(Languages->tabText(tab)); });
    // Builds language tab n and stores its title and description fields through the references
    // passed in.
    const auto language = [&](int n, QLineEdit*& title, QPlainTextEdit*& description) {
        auto* tab = controls.Add(new QWidget, qPrintable(QString("tabLang%1").arg(n)),
                                 ControlKind::TabPage);
        auto* titleBox =
            controls.Add(new QGroupBox(" Title ", tab), qPrintable(QString("gbxTitle%1").arg(n)),
                         ControlKind::GroupBox);
        title = controls.Add(new QLineEdit(titleBox), qPrintable(QString("edtPicTitle%1").arg(n)),
                             ControlKind::Panel);
        (new QVBoxLayout(titleBox))->addWidget(title);
        auto* descriptionBox =
            controls.Add(new QGroupBox(" Description ", tab),
                         qPrintable(QString("gbxDescription%1").arg(n)), ControlKind::GroupBox);
        description =
            controls.Add(new QPlainTextEdit(descriptionBox),
                         qPrintable(QString("memDescription%1").arg(n)), ControlKind::Panel);
        description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Keeps the description field at least 60 pixels tall.
        description->setMinimumHeight(60);
        // Files dropped on the text fields are pictures for the gallery, as anywhere else
        // on the window, not paths to type in.
        for (QWidget* field : {static_cast<QWidget*>(title), static_cast<QWidget*>(description),
                               description->viewport()})
            field->setAcceptDrops(false);
        (new QVBoxLayout(descriptionBox))->addWidget(description);
        auto* column = new QVBoxLayout(tab);
        column->setContentsMargins(4, 4, 4, 4);
        column->addWidget(titleBox);
        column->addWidget(descriptionBox, 1);
        Languages->addTab(tab, QString("Language %1").arg(n));
    };
    language(1, Title1, Description1);
    language(2, Title2, Description2);
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(4, 4, 4, 4);
    middleColumn->addWidget(BigPanel, 1);
    middleColumn->addWidget(Languages);

    // Right: the picture buttons, the pages and the way to the gallery settings.
    Right = controls.Add(new ResizingPanel(Panel), "pnlMainRight", ControlKind::Panel);
    // A starting width only; FitButtons sets the real width from the buttons.
    Right->setFixedWidth(112);
    PicButtons = controls.Add(new QWidget(Right), "pnlPicButtons", ControlKind::Panel);
    // Each picture button starts icon-only at 44 × 30 pixels; FitButtons later decides whether it
    // shows its word and how wide it is.
    const auto tool = [&](const char* name, const char* caption, const char* hint,
                          const char* icon) {
        auto* button = controls.Add(new QToolButton(PicButtons), name, ControlKind::Button);
        button->setText(caption);
        button->setToolTip(hint);
        button->setIcon(ProgramIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFixedSize(IconButtonWidth, ButtonHeight);
        return button;
    };
    OpenPic = tool("btnOpenPic", "Add", "Open picture", "document-open");
    DelPic = tool("btnDelPic", "Delete", "Remove picture", "edit-delete");
    CutPic = tool("btnCutPic", "Cut", "Cut picture", "edit-cut");
    PastePic = tool("btnPastePic", "Paste", "Paste picture", "edit-paste");
    RotateRight = tool("btnRotateRight", "Rotate right", "Rotate clockwise", "object-rotate-right");
    RotateLeft = tool("btnRotateLeft", "Rotate left", "Rotate anticlockwise", "object-rotate-left");
    FlipHorizontal = tool("btnFlipHorizontal", "Flip horizontally", "Exchange left and right",
                          "object-flip-horizontal");
    FlipVertical = tool("btnFlipVertical", "Flip vertically", "Exchange top and bottom",
                        "object-flip-vertical");
    SavePicAttr = tool("btnSavePicAttr", "Save texts", "Save texts", "document-save");
    auto* pages =
        controls.Add(new QGroupBox("Pages", PicButtons), "gbxPages", ControlKind::GroupBox);
    auto* pageRow = new QHBoxLayout;
    pageRow->setSpacing(1);
    // Six page buttons, of which only the first is shown until ShowPageButtons is told how many
    // pages there are.
    for (int page = 1; page <= 6; ++page) {
        auto* button = controls.Add(new QToolButton(pages),
                                    qPrintable(QString("btnPage%1").arg(page)), ControlKind::Panel);
        button->setText(QString::number(page));
        button->setFixedSize(17, 17);
        button->setVisible(page == 1);
        pageRow->addWidget(button);
        PageButtons[static_cast<std::size_t>(page)] = button;
    }
    pageRow->addStretch();
    AddPage = tool("btnAddPage", "Add", "Add page", "list-add");
    RemovePage = tool("btnRemovePage", "Remove", "Remove page", "list-remove");
    // Made under PicButtons by tool and then moved into the Pages group, so they lie inside its
    // frame.
    AddPage->setParent(pages);
    RemovePage->setParent(pages);
    auto* pageButtons = new QHBoxLayout;
    pageButtons->setSpacing(ButtonSpacing);
    pageButtons->addWidget(AddPage);
    pageButtons->addWidget(RemovePage);
    pageButtons->addStretch();
    auto* pagesColumn = new QVBoxLayout(pages);
    pagesColumn->setContentsMargins(4, 4, 4, 4);
    pagesColumn->addLayout(pageRow);
    pagesColumn->addLayout(pageButtons);
    ShowPageButtons(1, 1);
    RunGallery = controls.Add(new QPushButton("&Generate gallery", PicButtons), "btnRunGallery",
                              ControlKind::Button);
    RunGallery->setToolTip("Generate gallery");
    Publish =
        controls.Add(new QPushButton("&Publish", PicButtons), "btnPublish", ControlKind::Button);
    Publish->setToolTip("Create what changed and upload it");
    auto* grid = new QVBoxLayout(PicButtons);
    grid->setContentsMargins(0, 0, 0, 0);
    // Rows of two buttons, with Save texts alone in the last row. FitButtons measures and sizes
    // the buttons from these same rows, so the grid below and the widths there match by position.
    PicturePairs_ = {{{OpenPic, DelPic},
                      {CutPic, PastePic},
                      {RotateRight, RotateLeft},
                      {FlipHorizontal, FlipVertical},
                      {SavePicAttr, nullptr}}};
    auto* pairGrid = new QGridLayout;
    pairGrid->setSpacing(ButtonSpacing);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            if (auto* button =
                    PicturePairs_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)])
                pairGrid->addWidget(button, row, column, Qt::AlignLeft);
    // The empty third column takes the spare width, so the two button columns keep their fixed
    // widths on the left.
    pairGrid->setColumnStretch(2, 1);
    grid->addLayout(pairGrid);
    grid->addWidget(pages);
    grid->addWidget(RunGallery);
    grid->addWidget(Publish);
    Right->OnResize = [this] { CentreInParent(PicButtons); };
    FitButtons();
    // Sets every button's state before an editor is connected, so none waits for the first answer
    // from the Editor.
    SetButtons(EditorButtons{});

    auto* row = new QHBoxLayout(Panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(Left);
    row->addWidget(middle, 1);
    row->addWidget(Right);
}

// Must come before the page is used: eventFilter and the field-change handler do nothing while
// Editor_ is null. Each action is copied into its connection and run through Act when the button
// is clicked.
void EditorPage::Connect(Editor& editor, std::function<void(const std::string&)> showWithTitle,
                         Guard guard) {
    Editor_ = &editor;
    ShowWithTitle_ = std::move(showWithTitle);
    Guard_ = std::move(guard);
    const auto click = [this](QToolButton* button, std::function<void(Editor&)> action) {
        connect(button, &QToolButton::clicked, this,
                [this, action] { Act([&] { action(*Editor_); }); });
    };
    // The file dialog is shown before Act, and Act runs only when files were chosen; a cancelled
    // dialog does nothing.
    connect(OpenPic, &QToolButton::clicked, this, [this] {
        const auto files = AskForPictureFiles();
        if (!files.empty())
            Act([&] { OpenFiles(files); });
    });
    click(DelPic, [](Editor& e) { e.DeletePicture(true); });
    click(CutPic, [](Editor& e) { e.CutPicture(); });
    click(PastePic, [](Editor& e) { e.PastePicture(); });
    click(RotateRight, [](Editor& e) { e.TransformPicture("RR"); });
    click(RotateLeft, [](Editor& e) { e.TransformPicture("RL"); });
    click(FlipHorizontal, [](Editor& e) { e.TransformPicture("FH"); });
    click(FlipVertical, [](Editor& e) { e.TransformPicture("FV"); });
    click(SavePicAttr, [](Editor& e) { e.SavePicAttrClick(); });
    click(AddPage, [](Editor& e) { e.AddPageClick(); });
    click(RemovePage, [](Editor& e) { e.RemovePageClick(); });
    for (int page = 1; page <= 6; ++page)
        click(PageButtons[static_cast<std::size_t>(page)],
              [page](Editor& e) { e.PageButtonClick(page); });
    connect(RunGallery, &QPushButton::clicked, this, [this] {
        Act([&] {
            // PrepareGenerate gives the number of pages, which is handed to whichever callback is
            // set; with none set, only the preparation happens.
            const int pages = Editor_->PrepareGenerate();
            if (OpenGallerySettings)
                OpenGallerySettings(pages);
        });
    });
    connect(Publish, &QPushButton::clicked, this, [this] {
        Act([&] {
            const int pages = Editor_->PrepareGenerate();
            if (PublishGallery)
                PublishGallery(pages);
        });
    });
    // Edits made while Filling_ is set are not reported, so SetFieldTexts reports once at its end.
    const auto changed = [this] {
        if (!Filling_ && Editor_)
            Editor_->FieldsChanged();
    };
    connect(Title1, &QLineEdit::textChanged, this, changed);
    connect(Title2, &QLineEdit::textChanged, this, changed);
    connect(Description1, &QPlainTextEdit::textChanged, this, changed);
    connect(Description2, &QPlainTextEdit::textChanged, this, changed);
    // Each resize of the big view lets the editor draw the picture again at BigViewSize.
    BigPanel->OnResize = [this] { Act([&] { Editor_->BigViewResized(); }); };
    auto* save = new QShortcut(QKeySequence::Save, Panel);
    // The Save key works anywhere inside the page, not only on the buttons.
    save->setContext(Qt::WidgetWithChildrenShortcut);
    connect(save, &QShortcut::activated, this,
            [this] { Act([&] { Editor_->SavePicAttrClick(); }); });
}

QString EditorPage::PictureFilter() {
    QStringList patterns;
    for (const std::string& pattern : PictureFilePatterns())
        patterns << Q(pattern);
    // Qt's file dialog reads the patterns inside the parentheses, separated by spaces, as its
    // filter.
    return "Bitmaps, JPEG, GIFs, PNGs, HEIC, AVIF (" + patterns.join(' ') + ")";
}

// Without an AddPictures callback, the editor opens the files itself. With one, the editor's
// FilesToOpen chooses the pictures, and the callback gets them with a flag telling whether there
// is more than one.
void EditorPage::OpenFiles(const std::vector<std::filesystem::path>& files) {
    if (!AddPictures) {
        Editor_->OpenPictureFiles(files);
        return;
    }
    const auto pictures = Editor_->FilesToOpen(files);
    if (!pictures.empty())
        AddPictures(pictures, pictures.size() > 1);
}

std::vector<std::filesystem::path> EditorPage::AskForPictureFiles() {
    // The folder pictures came from last, else the user's Pictures folder.
    QString folder = PictureFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // The dialog's caption is OpenPic's hint, and its starting folder is the first of the three
    // that exists.
    const QStringList names =
        QFileDialog::getOpenFileNames(Panel, OpenPic->toolTip(), folder, PictureFilter(), nullptr,
                                      QFileDialog::HideNameFilterDetails);
    std::vector<std::filesystem::path> files;
    for (const QString& name : names)
        files.emplace_back(name.toStdString());
    if (!names.isEmpty())
        PictureFolder = QFileInfo(names.front()).absolutePath();
    return files;
}

void EditorPage::CopyCellHints() {
    for (int cell = 2; cell <= 12; ++cell)
        Cells[static_cast<std::size_t>(cell)]->setToolTip(Cells[1]->toolTip());
}

void EditorPage::SetProgress(int percent) {
    Progress->setValue(percent);
    // repaint draws at once instead of waiting for the event loop.
    Progress->repaint(); // the gauge moves while a batch of pictures is added
}

void EditorPage::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void EditorPage::ShowCellThumb(int cell, const Bitmap* thumb) {
    const auto index = static_cast<std::size_t>(cell);
    // The thumbnail is copied, or cleared for a null one. The cell's preview is dropped and none
    // is asked for.
    CellThumbs_[index] = thumb ? std::optional(*thumb) : std::nullopt;
    CellDamaged_[index] = false;
    Previews_.SetPicture(cell, std::nullopt);
    DrawCell(cell);
    Cells[index]->repaint();
}

void EditorPage::ShowCellPicture(int cell, const Bitmap& thumb, const CellPicture& picture) {
    const auto index = static_cast<std::size_t>(cell);
    CellThumbs_[index] = thumb;
    CellDamaged_[index] = false;
    // Only a cell given its picture has a preview made for it.
    Previews_.SetPicture(cell, picture);
    DrawCell(cell);
    Cells[index]->repaint();
    AskForPreviews();
}

void EditorPage::ShowCellDamaged(int cell) {
    const auto index = static_cast<std::size_t>(cell);
    CellDamaged_[index] = true;
    Previews_.SetPicture(cell, std::nullopt);
    DrawCell(cell);
    Cells[index]->repaint();
}

void EditorPage::DrawCell(int cell) {
    const auto index = static_cast<std::size_t>(cell);
    QLabel* image = Cells[index];
    const qreal ratio = Thumbs->devicePixelRatioF();
    // A damage mark wins over everything else, then a finished preview, then the thumbnail.
    if (CellDamaged_[index]) {
        image->setText("<b style='color:#c00000'>!</b>");
    } else if (const Bitmap* preview = Previews_.Shown(cell)) {
        image->setPixmap(ScreenPixmap(*preview, ratio));
    } else if (!CellThumbs_[index]) {
        image->clear();
    } else if (Previews_.Pixels() <= CellPreviews::ThumbPixels) {
        // The cell as small as the thumbnail shows it as it is.
        image->setPixmap(QPixmap::fromImage(ToQImage(*CellThumbs_[index])));
    } else {
        // Until its preview is made, the thumbnail stands in at the cell's size.
        const QPixmap thumb = QPixmap::fromImage(ToQImage(*CellThumbs_[index]));
        // Scaled to the cell's size in device pixels, keeping the picture's proportions, and given
        // the screen's ratio, so in a cell of 160 device pixels at ratio 2 it takes 80 logical
        // pixels.
        QPixmap grown = thumb.scaled(Previews_.Pixels(), Previews_.Pixels(), Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
        grown.setDevicePixelRatio(ratio);
        image->setPixmap(grown);
    }
}

// std::exchange sets the flag and returns its old value, so asks made before the timer fires add
// nothing. The flag is cleared before MakePreviews, so asks made during it schedule a new pass.
void EditorPage::AskForPreviews() {
    // The cells of a page come one after the other: they are asked for together.
    if (std::exchange(PreviewsAsked_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        PreviewsAsked_ = false;
        MakePreviews();
    });
}

void EditorPage::MakePreviews() {
    // A job still running is cancelled rather than joined. Its end handler runs MakePreviews
    // again, which takes every request gathered in the meantime.
    if (PreviewThread_.Running()) {
        // What it still makes may be of a page left; what is wanted is asked anew at its end.
        PreviewJob_->Cancel();
        return;
    }
    auto requests = Previews_.TakeRequests();
    if (requests.empty())
        return;
    PreviewJob_ = std::make_shared<CellPreviewJob>(std::move(requests));
    // Results are taken on each progress report and once more at the end; only then is the job
    // dropped and Previews_ told that the worker ended.
    PreviewThread_.Start(
        PreviewJob_, [this](int) { TakePreviews(); },
        [this] {
            TakePreviews();
            PreviewJob_.reset();
            Previews_.WorkerEnded();
            MakePreviews();
        });
}

void EditorPage::TakePreviews() {
    // A progress report that arrives after the job was dropped finds nothing to take.
    if (!PreviewJob_)
        return;
    for (auto& result : PreviewJob_->TakeResults()) {
        if (!result.Preview) {
            Previews_.Failed(result.Key);
            continue;
        }
        // Made gives every cell that waits for this key, and each of them is drawn again.
        for (int cell : Previews_.Made(result.Key, std::move(*result.Preview)))
            DrawCell(cell);
    }
}

void EditorPage::LayOutCells(const CellGrid& grid) {
    // Grid_ is set first, because MarkSelectedCell reads its positions.
    Grid_ = grid;
    Left->setFixedWidth(grid.LeftWidth());
    Thumbs->setFixedSize(grid.Width(), grid.Height());
    // Four pixels larger than a cell, and MarkSelectedCell puts it 2 pixels up and left, so a
    // 2-pixel frame shows around the cell.
    Selection->setFixedSize(grid.cell + 4, grid.cell + 4);
    for (int cell = 1; cell <= 12; ++cell) {
        const auto index = static_cast<std::size_t>(cell);
        CellFrames[index]->setGeometry(grid.X(cell), grid.Y(cell), grid.cell, grid.cell);
        Cells[index]->setGeometry(0, 0, grid.cell, grid.cell);
    }
    MarkSelectedCell(SelectedCell_);
    if (Left->OnResize)
        Left->OnResize();
    // The preview size is in device pixels: a cell of 80 at ratio 1.5 asks for previews of 120.
    Previews_.SetPixels(static_cast<int>(grid.cell * Thumbs->devicePixelRatioF()));
    for (int cell = 1; cell <= 12; ++cell)
        DrawCell(cell);
    AskForPreviews();
}

void EditorPage::MarkSelectedCell(int cell) {
    Selection->move(Grid_.X(cell) - 2, Grid_.Y(cell) - 2);
    // Kept below the cell frames, so only its edge around the selected cell shows.
    Selection->lower();
    // The grid has the focus, so a screen reader announces the selected cell by it.
    SelectedCell_ = cell;
    Thumbs->setAccessibleName(Cells[static_cast<std::size_t>(cell)]->accessibleName());
}

void EditorPage::ShowBigPicture(const Bitmap* picture) {
    if (!picture) {
        Big->clear();
        return;
    }
    // Fitted to the screen's own pixels (BigViewSize), so it is sharp on a HiDPI screen.
    QPixmap pixmap = QPixmap::fromImage(ToQImage(*picture));
    pixmap.setDevicePixelRatio(BigPanel->devicePixelRatioF());
    Big->setPixmap(pixmap);
}

void EditorPage::ShowBigPictureProblem(const std::string& text) {
    // Word wrap lets a long problem text fit the view; the text replaces any pixmap shown.
    Big->setWordWrap(true);
    Big->setText(Q(text));
}

// Device pixels, at least 1 in each direction even for a collapsed panel: a 500 × 300 panel at
// ratio 2 gives 1000 × 600.
Size EditorPage::BigViewSize() const {
    const qreal ratio = BigPanel->devicePixelRatioF();
    return {std::max(static_cast<int>(BigPanel->width() * ratio), 1),
            std::max(static_cast<int>(BigPanel->height() * ratio), 1)};
}

void EditorPage::SetFieldTexts(const PictureTexts& texts) {
    // Filling the fields is a change too: the editor decides the Save button once.
    Filling_ = true;
    Title1->setText(Q(texts.Title1));
    Description1->setPlainText(JoinLines(texts.Description1));
    Description2->setPlainText(JoinLines(texts.Description2));
    Title2->setText(Q(texts.Title2));
    Filling_ = false;
    if (Editor_)
        Editor_->FieldsChanged();
}

PictureTexts EditorPage::FieldTexts() const {
    // In PictureTexts' order: Title1, Title2, Description1, Description2.
    return {Title1->text().toStdString(), Title2->text().toStdString(), Paragraphs(*Description1),
            Paragraphs(*Description2)};
}

// A boldPage outside 1 to 6 leaves every button plain.
void EditorPage::ShowPageButtons(int visiblePages, int boldPage) {
    for (int page = 1; page <= 6; ++page) {
        QToolButton* button = PageButtons[static_cast<std::size_t>(page)];
        button->setVisible(page <= visiblePages);
        QFont font = button->font();
        font.setBold(page == boldPage);
        button->setFont(font);
    }
}

void EditorPage::SetButtons(const EditorButtons& b) {
    DelPic->setEnabled(b.DelPic);
    CutPic->setEnabled(b.CutPic);
    RotateRight->setEnabled(b.RotateRight);
    RotateLeft->setEnabled(b.RotateLeft);
    FlipHorizontal->setEnabled(b.FlipHorizontal);
    FlipVertical->setEnabled(b.FlipVertical);
    PastePic->setEnabled(b.PastePic);
    RunGallery->setEnabled(b.RunGallery);
    // Publish needs what Generate needs, and also that no publishing is running, which the Cancel
    // button's visibility tells.
    Publish->setEnabled(b.RunGallery && !CancelPublish->isVisible());
    AddPage->setEnabled(b.AddPage);
    RemovePage->setEnabled(b.RemovePage);
    SavePicAttr->setEnabled(b.SavePicAttr);
    // Texts typed where no picture is shown would belong to none.
    for (QWidget* field :
         {static_cast<QWidget*>(Title1), static_cast<QWidget*>(Title2),
          static_cast<QWidget*>(Description1), static_cast<QWidget*>(Description2)})
        field->setEnabled(b.Texts);
}

void EditorPage::ExplainDisabled(const DisabledReasons& reasons) {
    const auto reason = [&](EditorButton button) {
        return Q(reasons[static_cast<std::size_t>(button)]);
    };
    // Buttons that share a reason share its entry: both rotate buttons share Rotate, both flip
    // buttons share Flip, and Publish shares RunGallery. OpenPic is not listed, so it never gets a
    // reason.
    const std::pair<QWidget*, EditorButton> buttons[] = {
        {DelPic, EditorButton::DelPic},         {CutPic, EditorButton::CutPic},
        {RotateRight, EditorButton::Rotate},    {RotateLeft, EditorButton::Rotate},
        {FlipHorizontal, EditorButton::Flip},   {FlipVertical, EditorButton::Flip},
        {PastePic, EditorButton::PastePic},     {RunGallery, EditorButton::RunGallery},
        {Publish, EditorButton::RunGallery},    {AddPage, EditorButton::AddPage},
        {RemovePage, EditorButton::RemovePage}, {SavePicAttr, EditorButton::SavePicAttr},
    };
    for (const auto& [control, button] : buttons)
        ExplainWhenDisabled(control, reason(button));
}

void EditorPage::ShowPublishing(bool running) {
    CancelPublish->setVisible(running);
    // Uses the same rule as SetButtons, so the two methods never disagree about Publish.
    Publish->setEnabled(!running && RunGallery->isEnabled());
}

// An empty language name shows the tab's remembered caption, which RememberTabCaptions stores.
void EditorPage::ShowLanguageNames(const std::string& language1, const std::string& language2) {
    LanguageNames_ = {language1, language2};
    for (int i = 0; i < 2; ++i)
        Languages->setTabText(i, LanguageNames_[static_cast<std::size_t>(i)].empty()
                                     ? TabCaptions_[i]
                                     : Q(LanguageNames_[static_cast<std::size_t>(i)]));
    Languages->setAccessibleName(Languages->tabText(Languages->currentIndex()));
}

void EditorPage::FitButtons() {
    // Measures a button's width with its word by switching its style for a moment and switching it
    // back; the width is never less than the icon-only width.
    const auto widths = [](QToolButton* button) {
        const auto style = button->toolButtonStyle();
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const int withWord = button->sizeHint().width();
        button->setToolButtonStyle(style);
        return ButtonWidths{IconButtonWidth, std::max(IconButtonWidth, withWord)};
    };
    ButtonGrid pairs{{}, ButtonSpacing, 0};
    for (const auto& pair : PicturePairs_) {
        pairs.rows.emplace_back();
        for (auto* button : pair)
            if (button)
                pairs.rows.back().push_back(widths(button));
    }
    // The page buttons stand inside the group's frame and margins.
    const ButtonGrid pageButtons{{{widths(AddPage), widths(RemovePage)}}, ButtonSpacing, 16};
    // The column is at least 104 pixels and as wide as the wider of Generate and Publish.
    const int least = std::max({104, RunGallery->sizeHint().width(), Publish->sizeHint().width()});
    const std::vector<ButtonGrid> grids{pairs, pageButtons};
    // FitCellGrid is given the column's width with every word shown (room without limit) and
    // without words (no room), and it chooses the cell grid from those widths and the page's size.
    const CellGrid cells =
        FitCellGrid({Panel->width(), Panel->height(),
                     FitButtonColumn(INT_MAX / 2, grids, least).width + RightMargins,
                     FitButtonColumn(0, grids, least).width + RightMargins, LeastMiddleWidth,
                     ProgressBox->height()});
    // A move to a screen with another ratio changes the previews' size even when the grid stays
    // the same.
    const bool ratioChanged =
        Previews_.Pixels() != static_cast<int>(cells.cell * Thumbs->devicePixelRatioF());
    if (cells.columns != Grid_.columns || cells.cell != Grid_.cell || ratioChanged)
        LayOutCells(cells);
    // The picture keeps most of the page; the buttons get what is left of it.
    const int available = Panel->width() - Grid_.LeftWidth() - LeastMiddleWidth - RightMargins;
    // For example, a page 1200 wide with a left column of 360 leaves 1200 − 360 − 400 − 8 = 432
    // for the buttons.
    const ButtonColumn column = FitButtonColumn(available, grids, least);
    const auto style = column.words ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    for (const auto& pair : PicturePairs_)
        for (std::size_t c = 0; c < pair.size(); ++c)
            if (pair[c]) {
                pair[c]->setToolButtonStyle(style);
                // columns[0] holds the widths of the pair grid's columns, and columns[1] those of
                // the page grid.
                pair[c]->setFixedSize(column.columns[0][c], ButtonHeight);
            }
    for (std::size_t c = 0; c < 2; ++c) {
        QToolButton* button = c == 0 ? AddPage : RemovePage;
        button->setToolButtonStyle(style);
        button->setFixedSize(column.columns[1][c], ButtonHeight);
    }
    // The column's height follows from its buttons once their sizes are set.
    PicButtons->setFixedSize(column.width, PicButtons->sizeHint().height());
    Right->setFixedWidth(column.width + RightMargins);
    CentreInParent(PicButtons);
}

void EditorPage::AddShortcutsToHints() {
    const std::pair<QToolButton*, QKeySequence> keys[] = {
        {DelPic, QKeySequence(Qt::Key_Delete)},
        {CutPic, QKeySequence::Cut},
        {PastePic, QKeySequence::Paste},
        {SavePicAttr, QKeySequence::Save},
        {OpenPic, QKeySequence::Open},
        {RotateRight, RotateRightKey},
        {RotateLeft, RotateLeftKey},
    };
    // Adds the key in the desktop's notation, such as "Cut picture (Ctrl+X)". Each call appends
    // again, and NameControls takes the names from these hints.
    for (const auto& [button, key] : keys)
        button->setToolTip(button->toolTip() + " (" + key.toString(QKeySequence::NativeText) + ")");
}

void EditorPage::NameCell(int cell, const std::string& name) {
    Cells[static_cast<std::size_t>(cell)]->setAccessibleName(Q(name));
    // When the renamed cell is the selected one, the focused grid's name follows it.
    if (cell == SelectedCell_)
        Thumbs->setAccessibleName(Q(name));
}

void EditorPage::NameControls() {
    for (QToolButton* button : {OpenPic, DelPic, CutPic, PastePic, RotateRight, RotateLeft,
                                FlipHorizontal, FlipVertical, SavePicAttr, AddPage, RemovePage})
        button->setAccessibleName(button->toolTip());
    // Each field is named by its group's title without the blanks around it: " Title " gives
    // "Title".
    for (QWidget* field :
         {static_cast<QWidget*>(Title1), static_cast<QWidget*>(Title2),
          static_cast<QWidget*>(Description1), static_cast<QWidget*>(Description2)})
        field->setAccessibleName(static_cast<QGroupBox*>(field->parentWidget())->title().trimmed());
}

void EditorPage::RememberTabCaptions() {
    TabCaptions_ = {Languages->tabText(0), Languages->tabText(1)};
    // Shows the language names again, now with the stored captions for any name that is empty.
    ShowLanguageNames(LanguageNames_[0], LanguageNames_[1]);
}

void EditorPage::ShowLanguage1Tab() {
    Languages->setCurrentIndex(0);
}

void EditorPage::SetImportProgress(int value) {
    // Does nothing while no import gauge is set.
    if (ImportProgress) {
        ImportProgress->setValue(value);
        ImportProgress->repaint();
    }
}

void EditorPage::ShowEditorPage(const std::string& title) {
    if (ShowWithTitle_)
        ShowWithTitle_(title);
}

// Moves by 1 for left and right and by a row for up and down, through the cell numbers in order.
// Left from the first cell of a row goes to the last cell of the row above, and a step off the
// grid, such as up from cell 2 with four columns, does nothing.
void EditorPage::MoveSelection(int step) {
    const int cell = Editor_->SelectedThumb() + step;
    if (cell >= 1 && cell <= 12)
        Act([&] { Editor_->CellClick(cell); });
}

bool EditorPage::eventFilter(QObject* watched, QEvent* event) {
    // The resize is not consumed, so the panel still handles it.
    if (watched == Panel && event->type() == QEvent::Resize) {
        FitButtons();
        return false;
    }
    if (!Editor_)
        return false;
    const int cell = watched->property("cell").toInt();
    // A press focuses the grid, so keys reach it afterwards, and selects the cell.
    if (cell > 0 && event->type() == QEvent::MouseButtonPress) {
        Thumbs->setFocus();
        Act([&] { Editor_->CellClick(cell); });
        return true;
    }
    if (cell > 0 && event->type() == QEvent::MouseButtonDblClick) {
        // The double-click's first press has normally selected the cell already.
        if (Editor_->SelectedThumb() != cell)
            Act([&] { Editor_->CellClick(cell); });
        // Both results of Act run even if selecting fails; the dialog opens all the same.
        const auto files = AskForPictureFiles();
        if (!files.empty())
            Act([&] { OpenFiles(files); });
        return true;
    }
    if (watched == Thumbs && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keys do what the buttons do, and only while the buttons can be pressed.
        const QKeySequence pressed(key->keyCombination());
        // Cut, Paste and Open are matched by the desktop's standard keys, the rotations by their
        // exact combinations, and Delete by its key alone.
        QToolButton* button = key->matches(QKeySequence::Cut)     ? CutPic
                              : key->matches(QKeySequence::Paste) ? PastePic
                              : key->matches(QKeySequence::Open)  ? OpenPic
                              : pressed == RotateRightKey         ? RotateRight
                              : pressed == RotateLeftKey          ? RotateLeft
                              : key->key() == Qt::Key_Delete      ? DelPic
                                                                  : nullptr;
        // A shortcut whose button is disabled is still consumed, so it does nothing else.
        if (button) {
            if (button->isEnabled())
                button->click();
        } else if (key->key() == Qt::Key_Left)
            MoveSelection(-1);
        else if (key->key() == Qt::Key_Right)
            MoveSelection(1);
        else if (key->key() == Qt::Key_Up)
            MoveSelection(-Grid_.columns);
        else if (key->key() == Qt::Key_Down)
            MoveSelection(Grid_.columns);
        else
            return false;
        // Handled keys are consumed; any other key goes on to normal handling.
        return true;
    }
    return false;
}

} // namespace picturon::ui
