#pragma once

#include "DialogOptions.h"
#include "GalleryDialog.h"
#include "MessageDialogs.h"
#include "WidgetTranslation.h"
#include "common/JobThread.h"
#include "settings/LanguageChooser.h"
#include "settings/SettingsPages.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QPushButton;

namespace picturon::ui {

// The gallery settings dialog: six pages of settings, the create run and the upload.
// Its rules live in GalleryDialog; the window forwards the user's actions to them and
// shows what they hand back.
class GallerySettingsDialog : public QDialog, public GalleryDialogView {
public:
    struct Shared {
        AppState& State;
        GalleryActions& Gallery;
        const Translator& Texts;
        PasswordKeeper& Passwords;
        OptionsType& DialogOptions;
    };

    GallerySettingsDialog(Shared shared, GalleryDialog::Folders folders, int pageCount,
                          QWidget* parent);

    const ControlRegistry& Controls() const { return Controls_; }
    GalleryDialog& Rules() { return *Rules_; }
    SettingsPages& Pages() { return *Pages_; }
    QToolButton* MenuButton(int index) const {
        return MenuButtons_[static_cast<std::size_t>(index)];
    }
    QPushButton* BackButton() const { return Back_; }
    QLabel* TitleBar() const { return Title_; }

    // GalleryDialogView
    void Translate() override;
    std::string Caption(const std::string& control) const override;
    void SetCaption(const std::string& control, const std::string& caption) override;
    void ShowSettingsPage(const std::string& panel, const std::string& title) override;
    void ShowSettings(const GallerySettings& settings) override;
    GallerySettings FieldSettings() const override;
    void ShowPassword(const std::string& password) override;
    bool ShowLogAfterTransfer() const override;
    bool SendEverything() const override;
    bool MakeEverything() const override;
    void ShowUploadCounts(const std::string& counts) override;
    void ShowConnectionTest(const std::string& line) override;
    void ShowProtocol(int protocol) override;
    void ShowFrameList(const std::vector<std::string>& frames) override;
    void SelectFrame(int index) override;
    void ShowFrameChoice(bool shown) override;
    void ShowFramePiece(int piece, const Bitmap& picture, PiecePlace place) override;
    void SetShapeColor(ColorShape shape, std::int32_t color) override;
    void ShowBackgroundPicture(const TJPEGImage& picture) override;
    void SetButtons(const GalleryDialogButtons& buttons) override;
    void SetCreateProgress(int percent) override;
    void SetUploadProgress(int percent) override;
    std::optional<std::int32_t> ChooseColor(std::int32_t initial) override;
    std::filesystem::path ChooseBackgroundPicture() override;
    void OpenDocument(const std::filesystem::path& file) override;
    void StartJob(std::shared_ptr<BackgroundJob> job, std::function<void(int)> progress,
                  std::function<void()> finished) override;

    // Every way of closing comes here: the settings are written, unless work goes on.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which control shows which setting.
    template <class Control, class Value>
    using Binding = std::pair<Control*, Value GallerySettings::*>;
    struct Bindings {
        std::vector<Binding<QLineEdit, std::string>> Texts;
        std::vector<Binding<QCheckBox, bool>> Flags;
        std::vector<Binding<QButtonGroup, int>> Choices;
        std::vector<Binding<QComboBox, int>> Positions;
        std::vector<Binding<ColorShapeWidget, std::int32_t>> Colors;
    };
    Bindings Bound() const;
    // The menu column; returns its caption.
    QLabel* BuildMenu(QWidget* menu);
    void FitMenu(QWidget* menu, QLabel* caption);
    // Names for a screen reader where a control's caption stands elsewhere or is a picture;
    // after each translation, so they are in the dialog's language.
    void NameControls();
    ColorShapeWidget* Shape(ColorShape shape) const;
    void ChooseTargetFolder();
    // Runs a user action; an error it raises is shown.
    void Guard(const std::function<void()>& action);

    Shared S_;
    DialogPrompter Ask_;
    ControlRegistry Controls_;
    QLabel* Title_ = nullptr;
    QStackedWidget* Stack_ = nullptr;
    std::array<QToolButton*, 6> MenuButtons_{};
    QPushButton* Back_ = nullptr;
    std::unique_ptr<SettingsPages> Pages_;
    std::unique_ptr<LanguageChooser> Languages_;
    TJPEGImage BackgroundPicture_;
    std::unique_ptr<GalleryDialog> Rules_;
    // Last, so a job still running is cancelled and waited for before the rest goes.
    JobThread Jobs_{this};
};

} // namespace picturon::ui
