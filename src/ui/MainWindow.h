#pragma once

#include "AppRun.h"
#include "Editor.h"
#include "EditorPage.h"
#include "EditorPublish.h"
#include "GalleriesPage.h"
#include "MessageDialogs.h"
#include "OptionsPage.h"
#include "PasswordKeeper.h"
#include "SecretServicePasswordStore.h"
#include "SplashScreen.h"
#include "WidgetTranslation.h"
#include "about/AboutPage.h"
#include "common/JobThread.h"
#include "help/HelpPage.h"
#include "look/LookSwitch.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class QHBoxLayout;

namespace picturon::ui {

class AddPicturesRunner;

// The main window: the menu bar, the title bar and the five pages, wired to the run
// of the program and the gallery operations.
class MainWindow : public QWidget, public RunWindow, public FormWindow, public GalleriesView {
public:
    explicit MainWindow(RunFolders folders);
    ~MainWindow() override;

    // Runs the start-up; an error is shown and the window opens all the same. False when
    // the program ends without opening its window (a damaged database left as it is).
    bool Start();
    // Imports a gallery data file as the Import button does with the file chosen (a .gdf
    // opened from the file manager).
    void OpenDataFile(const std::filesystem::path& file);

    AppRun& Run() { return *Run_; }
    QWidget* PagePanel(Page page) const;
    QLabel* TitleBar() const { return Title_; }
    bool MenuOnRight() const;

    // RunWindow
    void ShowSplash() override;
    void SetSplashProgress(int percent) override;
    void CloseSplash() override;
    void Pause(int milliseconds) override;
    void AcceptDroppedFiles() override;
    void ApplyOptions(const ProgramOptions& options,
                      const std::filesystem::path& donationFile) override;
    // The pages sit in the content area, under the title bar, from the window's making on.
    void PreparePages() override {}
    void DockTitleBar() override {}
    void HideIdColumn() override { Galleries_->HideIdColumn(); }
    void ApplyLanguage(const std::filesystem::path& donationFile) override;

    // FormWindow
    int Left() const override { return x(); } // the frame, as move() takes it
    int Top() const override { return y(); }
    int Width() const override { return geometry().width(); }
    int Height() const override { return geometry().height(); }
    bool IsMaximized() const override { return isMaximized(); }
    std::int32_t Color() const override { return Color_; }
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SetLeft(int left) override { move(left, y()); }
    void SetTop(int top) override { move(x(), top); }
    void SetWidth(int width) override { resize(width, height()); }
    void SetHeight(int height) override { resize(width(), height); }
    void Maximize() override { setWindowState(windowState() | Qt::WindowMaximized); }
    void SetColor(std::int32_t color) override;

    // GalleriesView
    void SetProgress(int percent) override { EditorPage_->SetProgress(percent); }
    void SetBusy(bool busy) override { EditorPage_->SetBusy(busy); }
    void ShowGalleryList(const std::vector<GalleryListEntry>& galleries, int selected) override {
        Galleries_->ShowList(galleries, selected);
    }
    void ShowPreview(const std::vector<PreviewEntry>& entries) override {
        Galleries_->ShowPreview(entries);
    }
    void SetGalleryButtonsEnabled(bool enabled) override {
        Galleries_->SetButtonsEnabled(
            enabled, QString::fromStdString(
                         Texts_.LangText("Messages", "Click a gallery in the list first.")));
    }
    void SetTitle(const std::string& title) override;
    std::string GalleriesCaption() const override;
    void ShowPage(Page page) override;
    Page PageShown() const override { return CurrentPage_; }

    const ControlRegistry& Controls() const { return Controls_; }
    GalleriesPage& Galleries() { return *Galleries_; }
    EditorPage& Pictures() { return *EditorPage_; }
    Editor& PictureEditor() { return *Editor_; }
    AddPicturesRunner& PictureAdding() { return *Adding_; }
    OptionsPage& Options() { return *Options_; }
    HelpPage& Help() { return *Help_; }
    AboutPage& About() { return *About_; }
    PasswordKeeper& Passwords() { return Passwords_; }
    // The editor page's publish, once its button was first pressed.
    EditorPublish* Publishing() { return Publishing_.get(); }
    QToolButton* MenuButton(int index) const { return MenuButtons_[index]; }
    LookSwitch& Look() { return Look_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    // The menu, the title bar and the pages' own colours in the look now in use.
    void RestyleWindow();
    // In the System look the menu button of the page shown is marked.
    void MarkMenuButton();
    void SetMenuRight(bool right);
    void TranslateWindow();
    // Names for a screen reader, in the window's language, where a control shows none.
    void NameControls();
    // A place stored on a screen that is gone is not used.
    void KeepOnScreen();
    void ShowCaptionPage(Page page, const QToolButton* button);
    void PickColor(QFrame* swatch);
    void ImportDataFile();
    // The gallery settings dialog, shown until the user leaves it.
    void OpenGallerySettings(int pageCount);
    // The editor page's Publish: creates what changed and uploads it, off the window's thread.
    void PublishGallery(int pageCount);
    // Runs a user action; an error it raises is shown to the user.
    void Guard(const std::function<void()>& action);
    // Closing waits for passwords still on their way to the keyring, until they are there
    // or the user cancels the wait.
    void WaitForKeyring();

    std::filesystem::path Resources_; // the frames and flags of the settings dialog
    LookSwitch Look_;
    std::filesystem::path Home_; // never a gallery's target
    AppState State_;
    Translator Texts_;
    SystemClock Clock_;
    OptionsType StartOptions_; // the dialogs' settings until the run has read them
    DialogPrompter Ask_;
    SecretServicePasswordStore Keyring_;
    // The keyring's calls, one at a time off the window's thread; when the window goes,
    // the one still waiting gives up.
    JobThread KeyringCalls_{this};
    PasswordKeeper Passwords_;
    ControlRegistry Controls_;
    std::int32_t Color_ = clBtnFace;
    Page CurrentPage_ = Page::Projects;

    QHBoxLayout* Row_ = nullptr;
    QWidget* Menu_ = nullptr;
    QLabel* MenuCaption_ = nullptr;
    QWidget* Main_ = nullptr;
    QLabel* Title_ = nullptr;
    // Galleries, Editor, Options, Help, About, Exit
    std::array<QToolButton*, 6> MenuButtons_{};
    std::unique_ptr<HelpPage> Help_;
    std::unique_ptr<AboutPage> About_;
    std::unique_ptr<EditorPage> EditorPage_;
    std::unique_ptr<GalleriesPage> Galleries_;
    std::unique_ptr<OptionsPage> Options_;
    std::unique_ptr<SplashScreen> Splash_;
    std::unique_ptr<Editor> Editor_;
    std::unique_ptr<AppRun> Run_;
    // Adds pictures and imports gallery data files off the interface thread; ends
    // before the editor does.
    std::unique_ptr<AddPicturesRunner> Adding_;
    std::unique_ptr<EditorPublish> Publishing_;
    // The editor page's publish off the interface thread; cancelled and waited for before
    // the rest goes.
    JobThread PublishJobs_{this};
};

} // namespace picturon::ui
