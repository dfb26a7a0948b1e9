/*
 * Builds the main window, routes user actions to the program's logic, and handles window-level
 * events. The window is a side menu of six tool buttons beside a main area, where a title label
 * sits above five page panels and only one panel is shown at a time. The constructor builds the
 * pages first, then the Editor and the AppRun that receives this window through several
 * interfaces, and finally connects menu, gallery and option controls to GalleryProjects and AppRun
 * calls. Nearly every call is wrapped in Guard, which turns an exception into a translated warning
 * dialog. ApplyOptions and ApplyLanguage later retranslate the window and refit widths. closeEvent
 * hands the options back to AppRun and may wait for the keyring before closing.
 */
#include "MainWindow.h"

#include "GalleryId.h"
#include "GalleryImport.h"
#include "GallerySettingKeys.h"
#include "NewGalleryDefaults.h"
#include "SystemColors.h"
#include "WindowPlacement.h"
#include "common/Icons.h"
#include "common/Mnemonic.h"
#include "common/RichTextField.h"
#include "editor/AddPicturesRunner.h"
#include "look/ClassicColors.h"
#include "settings/GallerySettingsDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace picturon::ui {

namespace {

// Converts a std::string to a QString. It is used wherever logic strings reach widgets.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The main window as the translation script sees it: its title and its controls.
class WindowTexts : public TranslatableWindow {
public:
    // Holds references only, so it is created as a local in TranslateWindow and lives no longer
    // than the window and registry it reads.
    WindowTexts(QWidget& window, const ControlRegistry& controls)
        : Window_(window), Controls_(controls) {}
    std::string Name() const override { return "frmMain"; }
    std::string Title() const override { return Window_.windowTitle().toStdString(); }
    void SetTitle(const std::string& title) override { Window_.setWindowTitle(Q(title)); }
    std::vector<TranslatableControl*> Controls() override { return Controls_.Controls(); }

private:
    QWidget& Window_;
    const ControlRegistry& Controls_;
};

// The menu button that opens the page (Galleries, Editor, Options, Help, About).
std::size_t MenuIndex(Page page) {
    // The returned index is the button's position in the entries table of BuildMenu. The editor
    // page maps to button 1.
    switch (page) {
    case Page::Projects:
        return 0;
    case Page::MainGallery:
        return 1;
    case Page::Options:
        return 2;
    case Page::Help:
        return 3;
    case Page::About:
        return 4;
    }
    return 0;
}

QColor ScreenColor(std::int32_t color) {
    // The int32 carries red in its lowest byte, green next and blue above, as PickColor packs it.
    // ResolveColor turns it into the RGB that is painted.
    const Rgb rgb = ResolveColor(color);
    return QColor(rgb.R, rgb.G, rgb.B);
}

} // namespace

MainWindow::MainWindow(RunFolders folders)
    : Resources_(folders.ResourceFolder), Home_(folders.Environment.Home),
      Ask_(StartOptions_, this), Passwords_(Keyring_, KeyringCalls_, Ask_, Texts_) {
    setObjectName("frmMain");
    setWindowTitle("Picturon");
    resize(640, 480);
    // The size every page is laid out for; smaller would cut texts off.
    setMinimumSize(640, 480);
    setAutoFillBackground(true);
    // The colour is kept in Color_ so that RestyleWindow can paint it again after a change of
    // look.
    SetColor(clBtnFace);

    Row_ = new QHBoxLayout(this);
    Row_->setContentsMargins(0, 0, 0, 0);
    Row_->setSpacing(0);
    BuildMenu();
    Main_ = Controls_.Add(new QWidget(this), "pnlMain", ControlKind::Panel);
    Title_ = Controls_.Add(new QLabel(Main_), "pnlMainTitle", ControlKind::Label);
    Title_->setFixedHeight(17);
    Title_->setAutoFillBackground(true);
    SetClassicColors(Title_, {{QPalette::Window, Qt::white}});
    QFont bold = Title_->font();
    bold.setBold(true);
    Title_->setFont(bold);
    Title_->setAlignment(Qt::AlignCenter);

    EditorPage_ = std::make_unique<EditorPage>(Main_, Controls_);
    Help_ =
        std::make_unique<HelpPage>(Main_, Controls_, Texts_, folders.ResourceFolder / "Help",
                                   [this](const std::function<void()>& action) { Guard(action); });
    // The version-file lambda reads Run_ only when it is called. Run_ is created further down, so
    // the lambda must not run during construction.
    About_ = std::make_unique<AboutPage>(Main_, Controls_, Ask_, Texts_,
                                         [this] { return Run_->Options().VersionFile; });
    Options_ = std::make_unique<OptionsPage>(Main_, Controls_);
    Galleries_ = std::make_unique<GalleriesPage>(Main_, Controls_);
    // The editor page shares the options page's import progress widget rather than owning one.
    EditorPage_->ImportProgress = Options_->ImportProgress;
    auto* column = new QVBoxLayout(Main_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Title_);
    // Every page gets the same stretch. Since ShowPage hides all but one, the visible page fills
    // the area below the title.
    for (Page page : {Page::MainGallery, Page::Help, Page::About, Page::Options, Page::Projects})
        column->addWidget(PagePanel(page), 1);
    Row_->addWidget(Menu_);
    Row_->addWidget(Main_, 1);
    // Also what a start-up that failed half way leaves on the screen.
    ShowPage(Page::Projects);

    // The Editor needs the editor page, and AppRun needs the Editor. The order of these two lines
    // follows from that.
    Editor_ = std::make_unique<Editor>(State_, *EditorPage_, Ask_, Texts_);
    Run_ = std::make_unique<AppRun>(std::move(folders),
                                    AppRun::Windows{*this, *this, *this, *Editor_, Ask_},
                                    AppRun::Shared{State_, Texts_, Clock_, Passwords_});
    Editor_->Connect(Run_->Projects());
    EditorPage_->Connect(
        *Editor_,
        [this](const std::string& title) {
            ShowPage(Page::MainGallery);
            SetTitle(title);
        },
        [this](const std::function<void()>& action) { Guard(action); });
    EditorPage_->OpenGallerySettings = [this](int pages) { OpenGallerySettings(pages); };
    EditorPage_->PublishGallery = [this](int pages) { PublishGallery(pages); };
    // Cancel does nothing until a publish run has created Publishing_.
    connect(EditorPage_->CancelPublish, &QPushButton::clicked, this, [this] {
        if (Publishing_)
            Publishing_->CancelClick();
    });
    Adding_ = std::make_unique<AddPicturesRunner>(
        *Editor_, Texts_,
        AddPicturesRunner::Widgets{EditorPage_->Progress,
                                   EditorPage_->CancelAdd,
                                   {Menu_, EditorPage_->Thumbs, EditorPage_->Right,
                                    EditorPage_->Languages, Options_->Import}},
        [this](const std::function<void()>& action) { Guard(action); });
    EditorPage_->AddPictures = [this](std::vector<std::filesystem::path> files, bool reload) {
        Adding_->Add(std::move(files), reload);
    };
    // The dialog helper is given AppRun's options only now, because they do not exist before
    // AppRun is built.
    Ask_.SetOptions(Run_->DialogOptions());

    GalleryProjects& projects = Run_->Projects();
    // A new gallery starts in the language the window speaks now.
    projects.SetNewGallerySettings([this](TMegaIni& settings, const std::string& name) {
        WriteNewGallerySettings(settings, name, Texts_.ActiveLanguageFile(), {Resources_, Home_});
    });
    QTreeWidget* list = Galleries_->Projects;
    // The row index, or -1 with nothing selected, goes to EntryClick. ShowList blocks this signal,
    // so refilling the list does not call it.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
        const auto selected = list->selectedItems();
        const int index = selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.front());
        Guard([&] { Run_->Projects().EntryClick(index); });
    });
    // A double-click does the same as the Load button.
    connect(list, &QTreeWidget::itemDoubleClicked, this,
            [this, &projects] { Guard([&] { projects.LoadGallery(); }); });
    connect(Galleries_->NewGallery, &QPushButton::clicked, this,
            [this, &projects] { Guard([&] { projects.NewGallery(); }); });
    connect(Galleries_->Load, &QPushButton::clicked, this,
            [this, &projects] { Guard([&] { projects.LoadGallery(); }); });
    connect(Galleries_->Rename, &QPushButton::clicked, this,
            [this, &projects] { Guard([&] { projects.RenameGallery(); }); });
    connect(Galleries_->Delete, &QPushButton::clicked, this,
            [this, &projects] { Guard([&] { projects.DeleteGallery(); }); });

    // SetMenuRight sets the radio button only when it differs, so the toggled signal it may cause
    // ends on the second call.
    connect(Options_->MenuRight, &QRadioButton::toggled, this,
            [this](bool right) { SetMenuRight(right); });
    // The list shows languages by name; the entry clicked is the script of its row.
    connect(Options_->Language, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const auto& entries = Run_->Options().LanguageEntries;
        // A clicked row past the end of LanguageEntries is ignored.
        const auto row = static_cast<std::size_t>(Options_->Language->row(item));
        if (row < entries.size())
            Guard([&] { Run_->LanguageClick(entries[row]); });
    });
    // The swatches are plain frames, so a press on them is caught in eventFilter, which opens the
    // colour dialog.
    Options_->StartColor->installEventFilter(this);
    Options_->EndColor->installEventFilter(this);
    connect(Options_->Import, &QPushButton::clicked, this, [this] { ImportDataFile(); });
    connect(Options_->LookClassic, &QRadioButton::toggled, this, [this](bool classic) {
        Look_.Choose(classic ? ProgramLook::Classic : ProgramLook::System);
    });
    // Every look change, including the one just below, restyles the menu, the title and the help
    // page.
    Look_.Applied = [this] { RestyleWindow(); };
    // A new user's look, until the options file tells the one chosen.
    Look_.Choose(ProgramLook::System);
}

MainWindow::~MainWindow() = default;

// Menu_ has no layout. The caption is placed by hand here, and RestyleWindow sets each button's
// geometry.
void MainWindow::BuildMenu() {
    Menu_ = Controls_.Add(new QWidget(this), "pnlMenu", ControlKind::Panel);
    Menu_->setFixedWidth(100);
    Menu_->setAutoFillBackground(true);
    SetClassicColors(Menu_, {{QPalette::Window, QColor(0xA6, 0xCA, 0xF0)}});
    QFont bold = Menu_->font();
    bold.setBold(true);
    Menu_->setFont(bold);
    MenuCaption_ = Controls_.Add(new QLabel("Menu", Menu_), "pnlMenuCaption", ControlKind::Label);
    MenuCaption_->setGeometry(0, 0, 100, 17);
    MenuCaption_->setAlignment(Qt::AlignCenter);
    MenuCaption_->setAutoFillBackground(true);
    SetClassicColors(MenuCaption_,
                     {{QPalette::Window, QColor(0, 0, 0x80)}, {QPalette::WindowText, Qt::white}});

    struct Entry {
        const char* Name;
        const char* Caption;
        const char* Icon;
    };
    const Entry entries[] = {
        {"btnLoadGallery", "&Galleries", "folder-pictures"},
        {"bntEditor", "&Editor", "document-edit"},
        {"btnOptions", "&Options", "configure"},
        {"btnHelp", "&Help", "help-contents"},
        {"btnAbout", "&About", "help-about"},
        {"btnExit", "E&xit", "application-exit"},
    };
    // Six matches both the entries table and MenuButtons_. The index is used again below to
    // connect each button's action.
    for (int i = 0; i < 6; ++i) {
        const Entry& entry = entries[i];
        auto* button = Controls_.Add(new QToolButton(Menu_), entry.Name, ControlKind::Button);
        button->setText(entry.Caption);
        button->setIcon(ProgramIcon(entry.Icon));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        MenuButtons_[static_cast<std::size_t>(i)] = button;
    }
    // The desktop session ends (log out, shut down): what was typed is stored first.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { Guard([&] { Run_->Projects().StoreOpenGallery(); }); });
    MenuButtons_[0]->setToolTip("Load gallery from an existing file");
    // Galleries and Editor go through GalleryProjects, which decides which page to show. Options,
    // Help and About are shown directly.
    connect(MenuButtons_[0], &QToolButton::clicked, this,
            [this] { Guard([&] { Run_->Projects().GalleriesAction(); }); });
    connect(MenuButtons_[1], &QToolButton::clicked, this,
            [this] { Guard([&] { Run_->Projects().EditorAction(); }); });
    connect(MenuButtons_[2], &QToolButton::clicked, this,
            [this] { ShowCaptionPage(Page::Options, MenuButtons_[2]); });
    connect(MenuButtons_[3], &QToolButton::clicked, this,
            [this] { ShowCaptionPage(Page::Help, MenuButtons_[3]); });
    connect(MenuButtons_[4], &QToolButton::clicked, this,
            [this] { ShowCaptionPage(Page::About, MenuButtons_[4]); });
    // Exit goes through close(), so it takes the same path as the window's close box, through
    // closeEvent.
    connect(MenuButtons_[5], &QToolButton::clicked, this, [this] { close(); });
    // A click that opened no page (no gallery to edit) leaves no button marked.
    for (QToolButton* button : MenuButtons_)
        connect(button, &QToolButton::clicked, this, [this] { MarkMenuButton(); });
}

void MainWindow::RestyleWindow() {
    const bool classic = ClassicLook();
    // The System look's menu is a plain side bar: flat buttons, the page shown marked.
    MenuCaption_->setVisible(classic);
    for (int i = 0; i < 6; ++i) {
        QToolButton* button = MenuButtons_[static_cast<std::size_t>(i)];
        button->setAutoRaise(!classic);
        button->setCheckable(!classic);
        // The last classic button starts at y = 20 + 56 × 5 = 300 and ends at 353. The last System
        // button starts at 308 and ends at 364. Both fit the 480-pixel minimum height.
        if (classic)
            button->setGeometry(10, 20 + 56 * i, 80, 53);
        else
            button->setGeometry(6, 8 + 60 * i, 88, 56);
    }
    MarkMenuButton();
    QFont font = Title_->font();
    font.setPointSizeF(QApplication::font().pointSizeF() * (classic ? 1.0 : 1.25));
    Title_->setFont(font);
    // The classic title keeps its fixed 17 pixels. The System title is the enlarged font's height
    // plus 12 pixels of padding.
    Title_->setFixedHeight(classic ? 17 : QFontMetrics(font).height() + 12);
    Help_->ApplyLook();
    // Restyling can change the window palette, so the stored colour is applied again.
    SetColor(Color_);
}

// In the classic look the buttons are not checkable, so none is marked.
void MainWindow::MarkMenuButton() {
    const std::size_t shown = MenuIndex(CurrentPage_);
    for (std::size_t i = 0; i < MenuButtons_.size(); ++i)
        MenuButtons_[i]->setChecked(MenuButtons_[i]->isCheckable() && i == shown);
}

// An exception from StartUp is shown as a message. The function then still returns true, leaving
// the window with the galleries page that the constructor showed.
bool MainWindow::Start() {
    try {
        return Run_->StartUp();
    } catch (const std::exception& e) {
        CloseSplash();
        MsgDlg(Q(Texts_.TranslateMessage(e.what())), Q(Texts_.LangText("Captions", "Error")), "W",
               Run_->DialogOptions(), this);
    }
    return true;
}

QWidget* MainWindow::PagePanel(Page page) const {
    // The five cases cover every page. The null return is reached only for a value outside the
    // enum.
    switch (page) {
    case Page::MainGallery:
        return EditorPage_->Panel;
    case Page::Help:
        return Help_->Panel;
    case Page::About:
        return About_->Panel;
    case Page::Options:
        return Options_->Panel;
    case Page::Projects:
        return Galleries_->Panel;
    }
    return nullptr;
}

bool MainWindow::MenuOnRight() const {
    // Row_ holds only the menu and Main_, so index 1 means the menu sits after the main area.
    return Row_->indexOf(Menu_) == 1;
}

void MainWindow::ShowSplash() {
    Splash_ = std::make_unique<SplashScreen>();
    Splash_->show();
    Splash_->SetProgress(0);
}

void MainWindow::SetSplashProgress(int percent) {
    // When no splash is shown, progress updates are ignored.
    if (Splash_)
        Splash_->SetProgress(percent);
}

void MainWindow::CloseSplash() {
    Splash_.reset();
}

void MainWindow::Pause(int milliseconds) {
    // The calling thread sleeps, and no events are handled during the pause.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void MainWindow::AcceptDroppedFiles() {
    setAcceptDrops(true);
}

void MainWindow::ApplyOptions(const ProgramOptions& options,
                              const std::filesystem::path& donationFile) {
    // The window is fitted to the current screens before anything else is applied.
    KeepOnScreen();
    Look_.Choose(options.Look);
    EditorPage_->PictureFolder = Q(options.PictureFolder);
    Options_->Show(options);
    SetMenuRight(options.MenuOnRight());
    // Translation comes before the help list, the donation text and the cell hints, so those are
    // built in the chosen language.
    TranslateWindow();
    Help_->Help().FillHelpList();
    About_->LoadDonationText(donationFile);
    EditorPage_->CopyCellHints();
}

void MainWindow::ApplyLanguage(const std::filesystem::path& donationFile) {
    TranslateWindow();
    Help_->Help().FillHelpList();
    About_->LoadDonationText(donationFile);
    // The page shown keeps its title, in the new language.
    if (CurrentPage_ == Page::MainGallery) {
        Guard([&] { Run_->Projects().EditorAction(); });
    } else {
        Title_->setText(WithoutMnemonic(MenuButtons_[MenuIndex(CurrentPage_)]->text()));
    }
}

void MainWindow::TranslateWindow() {
    // The order matters here. Tab captions are remembered from the translated texts, accessible
    // names and shortcut hints are added after them, and widths are fitted last so they measure
    // the final captions.
    Controls_.RestoreOwnTexts();
    WindowTexts texts(*this, Controls_);
    TranslateForm(texts, TranslationScript::FromFile(Texts_.ActiveLanguageFile()),
                  [this](const std::string& message) {
                      QMessageBox::warning(this, Q(Texts_.LangText("Captions", "Language file")),
                                           Q(message));
                  });
    EditorPage_->RememberTabCaptions();
    NameControls();
    EditorPage_->AddShortcutsToHints();
    EditorPage_->FitButtons();
    // Longer words of another language get their room.
    Options_->FitTexts();
    Galleries_->FitButtons();
}

// The static casts require those two option widgets to sit directly in a QGroupBox. Editor_ is
// checked because this can run before the Editor exists.
void MainWindow::NameControls() {
    // Lists and fields without a caption of their own take the box or page they stand in.
    const auto boxTitle = [](const QGroupBox* box) { return box->title().trimmed(); };
    Galleries_->Projects->setAccessibleName(WithoutMnemonic(MenuButtons_[0]->text()));
    // The preview list is named after the galleries list's picture-count header.
    Galleries_->PicList->setAccessibleName(Galleries_->Projects->headerItem()->text(2));
    Options_->GeneralOptions->setAccessibleName(
        boxTitle(static_cast<QGroupBox*>(Options_->GeneralOptions->parentWidget())));
    Options_->Language->setAccessibleName(
        boxTitle(static_cast<QGroupBox*>(Options_->Language->parentWidget())));
    HelpPage& help = *Help_;
    help.Files->setAccessibleName(boxTitle(help.FilesBox));
    help.Topics->setAccessibleName(boxTitle(help.TopicsBox));
    help.Text->setAccessibleName(WithoutMnemonic(MenuButtons_[3]->text()));
    for (QToolButton* button : {help.PrintButton, help.FindButton})
        button->setAccessibleName(button->toolTip());
    EditorPage_->NameControls();
    if (Editor_)
        Editor_->NameCells();
}

void MainWindow::KeepOnScreen() {
    std::vector<ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    // The primary screen first: a window brought back goes there.
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QRect area = primary->availableGeometry();
        // The primary screen then appears twice, first and again in its place in the list.
        screens.insert(screens.begin(), {area.x(), area.y(), area.width(), area.height()});
    }
    // A maximised window keeps its geometry.
    if (isMaximized())
        return;
    const ScreenRect placed = PlaceOnScreens({x(), y(), width(), height()}, screens);
    resize(placed.Width, placed.Height);
    move(placed.Left, placed.Top);
}

int MainWindow::ScreenWidth() const {
    // Full screen geometry is used here, not the available area, and 0 is returned when there is
    // no primary screen.
    return QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().width() : 0;
}

int MainWindow::ScreenHeight() const {
    return QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry().height() : 0;
}

void MainWindow::SetColor(std::int32_t color) {
    Color_ = color;
    SetClassicColors(this, {{QPalette::Window, ScreenColor(color)}});
}

void MainWindow::SetTitle(const std::string& title) {
    Title_->setText(Q(title));
}

std::string MainWindow::GalleriesCaption() const {
    return WithoutMnemonic(MenuButtons_[0]->text()).toStdString();
}

void MainWindow::ShowPage(Page page) {
    // The panel is chosen before the title is set. The editor and galleries pages get their titles
    // through SetTitle from their callers instead.
    CurrentPage_ = page;
    for (Page each : {Page::MainGallery, Page::Help, Page::About, Page::Options, Page::Projects})
        PagePanel(each)->setVisible(each == page);
    // The pages of no gallery are titled by their menu button.
    if (page == Page::Options || page == Page::Help || page == Page::About) {
        Title_->setText(WithoutMnemonic(MenuButtons_[MenuIndex(page)]->text()));
    }
    MarkMenuButton();
    // The page gets its size now: what is shown on it next is fitted to that size.
    Main_->layout()->activate();
}

void MainWindow::ShowCaptionPage(Page page, const QToolButton* button) {
    // Leaving the editor page stores what was typed there.
    Guard([&] { Run_->Projects().StoreOpenGallery(); });
    ShowPage(page);
    Title_->setText(WithoutMnemonic(button->text()));
}

void MainWindow::SetMenuRight(bool right) {
    // Removing and re-inserting the menu moves it. Index 1 puts it after the main area, and index
    // 0 puts it before.
    Row_->removeWidget(Menu_);
    Row_->insertWidget(right ? 1 : 0, Menu_);
    if (Options_->MenuRight->isChecked() != right)
        (right ? Options_->MenuRight : Options_->MenuLeft)->setChecked(true);
}

void MainWindow::PickColor(QFrame* swatch) {
    const QColor chosen = QColorDialog::getColor(ScreenColor(Options_->SwatchColor(swatch)), this,
                                                 QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled dialog returns an invalid colour, and nothing is changed.
    if (!chosen.isValid())
        return;
    // Packs red into the lowest byte. For example, red 0x12, green 0x34 and blue 0x56 give
    // 0x563412.
    const std::int32_t color = chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
    Options_->SetSwatch(swatch, color);
    if (swatch == Options_->StartColor)
        Run_->SetMessageStartColor(color);
    else
        Run_->SetMessageEndColor(color);
}

void MainWindow::OpenGallerySettings(int pageCount) {
    // Folders() must hold a value whenever settings or publishing are opened.
    const DataFolders& folders = Run_->Folders().value();
    GallerySettingsDialog dialog(
        {State_, Run_->Projects(), Texts_, Passwords_, Run_->DialogOptions()},
        {Resources_, folders.DataFolder(), Home_, folders.FtpLogPath()}, pageCount, this);
    dialog.exec();
}

void MainWindow::PublishGallery(int pageCount) {
    // The publisher is built on the first publish and then reused, together with the folders it
    // was given at that time.
    if (!Publishing_) {
        const DataFolders& folders = Run_->Folders().value();
        Publishing_ = std::make_unique<EditorPublish>(
            EditorPublish::Services{
                State_, Run_->Projects(), Ask_, Texts_, Passwords_, PublishJobs_,
                [this](int percent) { EditorPage_->SetProgress(percent); },
                [this] { EditorPage_->ShowPublishing(Publishing_ && Publishing_->Running()); },
                [](const std::filesystem::path& file) {
                    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
                }},
            GalleryDialog::Folders{Resources_, folders.DataFolder(), Home_, folders.FtpLogPath()});
    }
    Publishing_->PublishClick(pageCount);
}

void MainWindow::ImportDataFile() {
    const QString file =
        QFileDialog::getOpenFileName(this, WithoutMnemonic(Options_->Import->text()), QString(),
                                     "Gallery data files (*.gdf);;All files (*)");
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    OpenDataFile(file.toStdString());
}

void MainWindow::OpenDataFile(const std::filesystem::path& file) {
    Adding_->Import(file, {State_, *Editor_, *EditorPage_, Run_->Projects(), Ask_, Texts_, Clock_,
                           LocaleDecimalSeparator(), SettingProblems});
}

// Only std::exception is caught. Busy state is cleared first, so the message is not shown under a
// busy cursor.
void MainWindow::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        SetBusy(false);
        MsgDlg(Q(Texts_.TranslateMessage(e.what())), Q(Texts_.LangText("Captions", "Error")), "W",
               Run_->DialogOptions(), this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == Options_->StartColor || watched == Options_->EndColor)) {
        PickColor(static_cast<QFrame*>(watched));
        // Returning true consumes the press, so the frame does not handle it itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Only URL drags are accepted here. dropEvent keeps just the local files among them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::filesystem::path> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    // The drop is accepted even when it is ignored because pictures are still being added.
    event->acceptProposedAction();
    if (Adding_->Running())
        return;
    Guard([&] {
        const auto taken = Editor_->FilesDropped(files);
        // Reload is requested only when more than one file is taken. One file gives false, and
        // three files give true.
        Adding_->Add(taken, taken.size() > 1);
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Adding stops before the options are read, so the close path does not run alongside an
    // import.
    Adding_->Stop(); // what was added so far stays
    // The options are copied from the widgets before CloseRequest, so whatever CloseRequest stores
    // includes them.
    Options_->Read(Run_->Options());
    Run_->Options().StartColor = Options_->SwatchColor(Options_->StartColor);
    Run_->Options().EndColor = Options_->SwatchColor(Options_->EndColor);
    Run_->Options().PictureFolder = EditorPage_->PictureFolder.toStdString();
    bool close = false;
    Guard([&] { close = Run_->CloseRequest(); });
    // The keyring wait happens only when the window is really closing.
    if (close && Passwords_.Pending())
        WaitForKeyring();
    if (close)
        event->accept();
    else
        event->ignore();
}

void MainWindow::WaitForKeyring() {
    OptionsType& options = Run_->DialogOptions();
    EnsureDialogCaptions(options);
    MessageDialog wait(
        Q(Texts_.LangText("Messages", "The FTP password is still on its way to the keyring. "
                                      "The keyring may be asking for its own password in a "
                                      "window of its own. Cancel closes Picturon at once; "
                                      "the password is then not remembered.")),
        MessageDialog::Icon::Information, this);
    wait.setObjectName("KeyringWait");
    wait.setWindowTitle(Q(options.CaptionInformation));
    wait.AddButton(MessageDialog::Cancel, Q(options.CaptionCancel));
    wait.LayOutStandard();
    wait.AddGradient(options.StartColor, options.EndColor);
    // Idle captures the local dialog by reference, so it is cleared before the dialog goes out of
    // scope.
    Passwords_.Idle = [&wait] { wait.done(MessageDialog::Ok); };
    const bool waited = wait.exec() == MessageDialog::Ok;
    Passwords_.Idle = nullptr;
    // When the user cancels before the keyring finishes, the pending password is dropped and the
    // window closes anyway.
    if (!waited)
        Passwords_.Abandon();
}

} // namespace picturon::ui
