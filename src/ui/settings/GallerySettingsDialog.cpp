/*
 * Builds the gallery settings window (a menu column, a title bar, a stack of settings pages and a
 * Back button) and acts as the view for the GalleryDialog rules object. The constructor creates
 * the widgets first, then the rules, then connects each button, field and colour shape to a rules
 * method, most of them through Guard so that an error thrown there becomes a message box. Settings
 * travel between widgets and a GallerySettings through one table of control and member-pointer
 * pairs from Bound(), walked by both ShowSettings and FieldSettings. Background work runs on
 * Jobs_, and every close passes through done, which asks the rules first.
 */
#include "settings/GallerySettingsDialog.h"

#include "FlagPictures.h"
#include "GallerySettingKeys.h"
#include "NumberFields.h"
#include "PictureImage.h"
#include "SystemColors.h"
#include "common/Icons.h"
#include "look/ClassicColors.h"
#include "settings/ColorsPage.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace picturon::ui {

namespace {

// Converts with UTF-8, as QString::fromStdString does.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// The dialog as the translation script sees it.
class DialogTexts : public TranslatableWindow {
public:
    // Holds only references, so it must not outlive the window and registry; Translate builds one
    // on the stack for a single pass.
    DialogTexts(QWidget& window, const ControlRegistry& controls)
        : Window_(window), Controls_(controls) {}
    std::string Name() const override { return "frmGallery"; }
    std::string Title() const override { return S(Window_.windowTitle()); }
    void SetTitle(const std::string& title) override { Window_.setWindowTitle(Q(title)); }
    std::vector<TranslatableControl*> Controls() override { return Controls_.Controls(); }

private:
    QWidget& Window_;
    const ControlRegistry& Controls_;
};

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

// Without autofill the Window colour of the palette is not drawn behind the widget; the text
// colour defaults to black.
void Paint(QWidget* widget, QColor background, QColor text = Qt::black) {
    widget->setAutoFillBackground(true);
    SetClassicColors(widget, {{QPalette::Window, background}, {QPalette::WindowText, text}});
}

} // namespace

GallerySettingsDialog::GallerySettingsDialog(Shared shared, GalleryDialog::Folders folders,
                                             int pageCount, QWidget* parent)
    : QDialog(parent), S_(shared), Ask_(shared.DialogOptions, this) {
    setObjectName("frmGallery");
    setWindowTitle("Gallery Settings");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* menu = Controls_.Add(new QWidget(this), "pnlMenu", ControlKind::Panel);
    QLabel* caption = BuildMenu(menu);
    auto* main = Controls_.Add(new QWidget(this), "pnlMain", ControlKind::Panel);
    Title_ = Controls_.Add(new QLabel(main), "pnlMainTitle", ControlKind::Label);
    Title_->setFixedHeight(17);
    Title_->setAlignment(Qt::AlignCenter);
    Title_->setFont(Bold(Title_->font()));
    Paint(Title_, Qt::white);
    Stack_ = new QStackedWidget(main);
    // The pages must exist before the language chooser, the colour updater and the connections
    // below, which all reach into them.
    Pages_ = std::make_unique<SettingsPages>(Stack_, Controls_,
                                             FlagsFromFolder(folders.Resources / "Data"));
    Languages_ = std::make_unique<LanguageChooser>(
        *Pages_, ShippedLanguages(folders.Resources / "LScripts"), this);
    // Not kept in a member: its QObject parent is a page panel, which deletes it.
    new ColorsPageUpdates(*Pages_, S_.Texts);
    auto* bottom = Controls_.Add(new QWidget(main), "pnlBottom", ControlKind::Panel);
    Back_ = Controls_.Add(new QPushButton("Back", bottom), "btnExit", ControlKind::Button);
    Back_->setIcon(ProgramIcon("go-previous"));
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(8, 4, 8, 8);
    bottomRow->addStretch();
    bottomRow->addWidget(Back_);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Title_);
    column->addWidget(Stack_, 1);
    column->addWidget(bottom);
    row->addWidget(menu);
    row->addWidget(main, 1);

    // The rules take this window as their view, so they are made only after every widget they may
    // reach through it.
    Rules_ = std::make_unique<GalleryDialog>(
        GalleryDialog::Services{S_.State, S_.Gallery, *this, Ask_, S_.Texts, S_.Passwords},
        std::move(folders), pageCount);
    GalleryDialog& rules = *Rules_;
    SettingsPages& p = *Pages_;
    // Each menu button hands its object name, such as "btnColors", to the rules; these calls go
    // straight to the rules, so an error in them is not caught by Guard.
    for (QToolButton* button : MenuButtons_)
        connect(button, &QToolButton::clicked, this,
                [&rules, button] { rules.MenuButtonClick(S(button->objectName())); });
    connect(Back_, &QPushButton::clicked, this, &QDialog::close);
    connect(p.LocalDirectory, &QLineEdit::textChanged, this,
            [&rules](const QString& text) { rules.TargetChanged(S(text)); });
    connect(p.FtpServer, &QLineEdit::textChanged, this,
            [&rules](const QString& text) { rules.ServerChanged(S(text)); });
    // idClicked fires on clicks only, not on setChecked, so ShowSettings checking a frame choice
    // does not reach FrameChoiceClick.
    connect(p.UseFrame, &QButtonGroup::idClicked, this,
            [&rules](int frame) { rules.FrameChoiceClick(frame); });
    // currentRowChanged also fires on changes made in code, which is why ShowFrameList and
    // SelectFrame block this list's signals.
    connect(p.FrameList, &QListWidget::currentRowChanged, this,
            [this](int index) { Guard([&] { Rules_->FrameListClick(index); }); });
    const std::pair<ColorShapeWidget*, ColorShape> shapes[] = {{p.ColorTop, ColorShape::Top},
                                                               {p.ColorLeft, ColorShape::Left},
                                                               {p.ColorCenter, ColorShape::Center},
                                                               {p.ColorBottom, ColorShape::Bottom},
                                                               {p.BgColor, ColorShape::Background}};
    // The shape is captured by value for each widget, so every click names its own shape.
    for (const auto& [widget, shape] : shapes)
        widget->OnClick = [this, which = shape] { Guard([&] { Rules_->ColorShapeClick(which); }); };
    connect(p.OpenBgPicture, &QToolButton::clicked, this,
            [this] { Guard([&] { Rules_->OpenBackgroundPictureClick(); }); });
    // Key presses on these fields go through eventFilter, which drops characters that are not
    // accepted.
    for (QLineEdit* number :
         {p.SmallWidth, p.SmallHeight, p.BigWidth, p.BigHeight, p.OutputQuality})
        number->installEventFilter(this);
    connect(p.ChooseLocalDirectory, &QToolButton::clicked, this, [this] { ChooseTargetFolder(); });
    connect(p.CreateStart, &QPushButton::clicked, this,
            [this] { Guard([&] { Rules_->CreateStartClick(); }); });
    connect(p.CreateCancel, &QPushButton::clicked, this, [&rules] { rules.CreateCancelClick(); });
    connect(p.FtpStart, &QPushButton::clicked, this,
            [this] { Guard([&] { Rules_->FtpStartClick(); }); });
    connect(p.FtpCancel, &QPushButton::clicked, this, [&rules] { rules.FtpCancelClick(); });
    connect(p.FtpTest, &QPushButton::clicked, this,
            [this] { Guard([&] { Rules_->TestConnectionClick(); }); });
    connect(p.Publish, &QPushButton::clicked, this,
            [this] { Guard([&] { Rules_->PublishClick(); }); });

    // Runs after every connection, so changes it makes to the fields reach the handlers above; an
    // error it raises is shown and construction goes on.
    Guard([&] { rules.FormCreate(); });
    // After FormCreate, so the menu is sized for the captions as they then stand.
    FitMenu(menu, caption);
    // A fixed border, as large as the longest translation needs.
    setFixedSize(sizeHint().expandedTo(QSize(462, 442)));
}

void GallerySettingsDialog::FitMenu(QWidget* menu, QLabel* caption) {
    // The buttons widen for a longer caption instead of cutting it.
    int width = 80;
    for (const QToolButton* button : MenuButtons_)
        width = std::max(width, button->sizeHint().width());
    // Buttons stack at y = 20, 76, 132 and so on, 53 high with 3 pixels between; with hints of 72
    // and 95 wide, width becomes 95 and the menu 115, leaving 10 pixels on each side.
    for (std::size_t i = 0; i < MenuButtons_.size(); ++i)
        MenuButtons_[i]->setGeometry(10, 20 + 56 * static_cast<int>(i), width, 53);
    menu->setFixedWidth(width + 20);
    caption->setGeometry(0, 0, width + 20, 17);
}

QLabel* GallerySettingsDialog::BuildMenu(QWidget* menu) {
    menu->setFont(Bold(menu->font()));
    // The menu column and its caption bar get fixed colours of their own.
    Paint(menu, QColor(0xA6, 0xCA, 0xF0));
    auto* caption = Controls_.Add(new QLabel("Menu", menu), "pnlMenuCaption", ControlKind::Label);
    caption->setAlignment(Qt::AlignCenter);
    Paint(caption, QColor(0, 0, 0x80), Qt::white);
    // The desktop's look has a plain side bar, without a caption over it.
    caption->setVisible(ClassicLook());
    const struct {
        const char *Name, *Caption, *Icon;
    } buttons[] = {
        {"btnTranslations", "Translations", "preferences-desktop-locale"},
        {"btnColors", "Colors", "color-management"},
        {"btnFrame", "Frame", "draw-rectangle"},
        {"btnMisc", "Misc", "configure"},
        {"btnCreate", "Create", "document-export"},
        {"btnFTP", "FTP", "network-server"},
    };
    // The loop runs over the six slots of MenuButtons_, which must match the six rows of the
    // table; this order sets both the menu's order and MenuButton(index).
    for (std::size_t i = 0; i < MenuButtons_.size(); ++i) {
        // Registered under the name that the translation script and Caption/SetCaption look up.
        auto* button = Controls_.Add(new QToolButton(menu), buttons[i].Name, ControlKind::Button);
        button->setText(buttons[i].Caption);
        button->setIcon(ProgramIcon(buttons[i].Icon));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        MenuButtons_[i] = button;
    }
    return caption;
}

// Applies the active language file to the title and every registered control; each problem the
// file reports is shown as a warning box, then the language chooser is translated.
void GallerySettingsDialog::Translate() {
    DialogTexts texts(*this, Controls_);
    TranslateForm(texts, TranslationScript::FromFile(S_.Texts.ActiveLanguageFile()),
                  [this](const std::string& message) {
                      QMessageBox::warning(this, Q(S_.Texts.LangText("Captions", "Language file")),
                                           Q(message));
                  });
    Languages_->Translate(S_.Texts);
    // Last, because the names copy tooltips and a group title that the translation has just set.
    NameControls();
}

void GallerySettingsDialog::NameControls() {
    SettingsPages& p = *Pages_;
    // The size fields stand under a column label and beside a row label; the shapes show
    // a colour but not what it colours.
    const std::pair<QWidget*, const char*> named[] = {
        {p.SmallWidth, "Small width"},
        {p.SmallHeight, "Small height"},
        {p.BigWidth, "Big width"},
        {p.BigHeight, "Big height"},
        {p.ColorTop, "Color of the title row"},
        {p.ColorLeft, "Color of the page links and small pictures"},
        {p.ColorCenter, "Color of the large picture"},
        {p.ColorBottom, "Color of the bottom row"},
        {p.BgColor, "Color of the page background"},
    };
    for (const auto& [widget, caption] : named)
        widget->setAccessibleName(Q(S_.Texts.LangText("Captions", caption)));
    // These buttons take their tooltip as their name for a screen reader.
    for (QToolButton* button : {p.OpenBgPicture, p.ChooseLocalDirectory})
        button->setAccessibleName(button->toolTip());
    // Trimmed so padding around the group's title is not read out.
    p.FrameList->setAccessibleName(p.FrameSelection->title().trimmed());
}

// findChild searches all descendants by object name; an unknown name, or a control that is no
// button, label or group box, gives an empty string.
std::string GallerySettingsDialog::Caption(const std::string& control) const {
    const QWidget* widget = findChild<QWidget*>(Q(control));
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return S(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return S(label->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return S(group->title());
    return {};
}

// Unlike Caption, a group box title is not written here; an unknown name changes nothing.
void GallerySettingsDialog::SetCaption(const std::string& control, const std::string& caption) {
    QWidget* widget = findChild<QWidget*>(Q(control));
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(Q(caption));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(Q(caption));
}

// An unknown panel name leaves the current page showing but still sets the title.
void GallerySettingsDialog::ShowSettingsPage(const std::string& panel, const std::string& title) {
    for (QWidget* page : Pages_->Panels)
        if (page->objectName() == Q(panel))
            Stack_->setCurrentWidget(page);
    Title_->setText(Q(title));
}

// Built afresh on each call; ShowSettings and FieldSettings walk the same table, so a pair added
// here is both shown and saved.
GallerySettingsDialog::Bindings GallerySettingsDialog::Bound() const {
    const SettingsPages& p = *Pages_;
    // Each control stands for a key of the settings; the key's field comes from their table.
    const auto text = [](const char* section, const char* key) {
        return FieldOfKey<std::string>(section, key);
    };
    const auto flag = [](const char* section, const char* key) {
        return FieldOfKey<bool>(section, key);
    };
    // Fixed to the Gallery section, which is why the FTP protocol below names its section itself;
    // the size and quality fields keep their settings as text.
    const auto number = [](const char* key) { return FieldOfKey<std::int32_t>("Gallery", key); };
    return {
        {{p.LanguageName[0], text("Gallery", "Language 1")},
         {p.LanguageName[1], text("Gallery", "Language 2")},
         {p.Title[0], text("Gallery", "Title1")},
         {p.Title[1], text("Gallery", "Title2")},
         {p.Copyright[0], text("Gallery", "Copyright1")},
         {p.Copyright[1], text("Gallery", "Copyright2")},
         {p.LangWord[0], text("Gallery", "Language word 1")},
         {p.LangWord[1], text("Gallery", "Language word 2")},
         {p.PageWord[0], text("Gallery", "Page word 1")},
         {p.PageWord[1], text("Gallery", "Page word 2")},
         {p.CloseWord[0], text("Gallery", "Close word 1")},
         {p.CloseWord[1], text("Gallery", "Close word 2")},
         {p.SmallWidth, text("Gallery", "Max small width")},
         {p.SmallHeight, text("Gallery", "Max small height")},
         {p.BigWidth, text("Gallery", "Max big width")},
         {p.BigHeight, text("Gallery", "Max big height")},
         {p.OutputQuality, text("Gallery", "Output quality")},
         {p.LocalDirectory, text("Gallery", "Target directory")},
         {p.SiteAddress, text("Gallery", "Site address")},
         {p.FtpServer, text("FTP", "Server")},
         {p.FtpUser, text("FTP", "User")},
         {p.FtpPassword, text("FTP", "Password")},
         {p.FtpDirectory, text("FTP", "Remote Directory")}},
        {{p.CenterAlign, flag("Gallery", "CenterAlign")},
         {p.Maximized, flag("Gallery", "Maximized")},
         {p.Autostart, flag("Gallery", "Autostart")},
         {p.Passive, flag("FTP", "Passive")},
         {p.PhotoDetails, flag("Gallery", "Photo details")},
         {p.OriginalsDownload, flag("Gallery", "Originals download")}},
        {{p.LangSelection, number("Use language")},
         {p.Background, number("Background")},
         {p.UseFrame, number("Picture frame")},
         {p.Protocol, FieldOfKey<std::int32_t>("FTP", "Protocol")},
         {p.PageStyle, number("Page style")}},
        {{p.LangIcon[0], number("Language Icon No. 1")},
         {p.LangIcon[1], number("Language Icon No. 2")}},
        {{p.ColorTop, number("Top color")},
         {p.ColorLeft, number("Left color")},
         {p.ColorCenter, number("Center color")},
         {p.ColorBottom, number("Bottom color")},
         {p.BgColor, number("Background color")}},
    };
}

void GallerySettingsDialog::ShowSettings(const GallerySettings& s) {
    const Bindings bound = Bound();
    for (const auto& [field, text] : bound.Texts)
        field->setText(Q(s.*text));
    for (const auto& [box, flag] : bound.Flags)
        box->setChecked(s.*flag);
    for (const auto& [group, choice] : bound.Choices) {
        // button() gives null when no button in the group has that id.
        if (QAbstractButton* button = group->button(s.*choice)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // A value no button stands for (an upload protocol Picturon does not know)
            // stays as it is rather than turning into the first choice.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
    for (const auto& [combo, position] : bound.Positions)
        combo->setCurrentIndex(s.*position);
    for (const auto& [shape, color] : bound.Colors)
        shape->SetColor(s.*color);
    // Also stores the picture in BackgroundPicture_, which FieldSettings reads back.
    ShowBackgroundPicture(s.BackgroundPicture);
}

GallerySettings GallerySettingsDialog::FieldSettings() const {
    // Starts from a default GallerySettings, so any member not filled below keeps its default.
    GallerySettings s;
    const Bindings bound = Bound();
    for (const auto& [field, text] : bound.Texts)
        s.*text = S(field->text());
    for (const auto& [box, flag] : bound.Flags)
        s.*flag = box->isChecked();
    // checkedId gives -1 when no button in the group is checked.
    for (const auto& [group, choice] : bound.Choices)
        s.*choice = group->checkedId();
    for (const auto& [combo, position] : bound.Positions)
        s.*position = combo->currentIndex();
    for (const auto& [shape, color] : bound.Colors)
        s.*color = shape->Color();
    s.BackgroundPicture = BackgroundPicture_;
    // With no current frame item, FrameName keeps its default.
    if (const QListWidgetItem* frame = Pages_->FrameList->currentItem())
        s.FrameName = S(frame->text());
    return s;
}

void GallerySettingsDialog::ShowPassword(const std::string& password) {
    Pages_->FtpPassword->setText(Q(password));
}

bool GallerySettingsDialog::ShowLogAfterTransfer() const {
    return Pages_->ShowFtpLog->isChecked();
}

bool GallerySettingsDialog::SendEverything() const {
    return Pages_->SendEverything->isChecked();
}

bool GallerySettingsDialog::MakeEverything() const {
    return Pages_->MakeEverything->isChecked();
}

void GallerySettingsDialog::ShowUploadCounts(const std::string& counts) {
    Pages_->FtpCounts->setText(Q(counts));
}

void GallerySettingsDialog::ShowConnectionTest(const std::string& line) {
    // Shares the FtpCounts label with ShowUploadCounts, so whichever call comes later is what
    // shows.
    Pages_->FtpCounts->setText(Q(line));
}

void GallerySettingsDialog::ShowProtocol(int protocol) {
    // A protocol with no button leaves the buttons as they are.
    if (QAbstractButton* button = Pages_->Protocol->button(protocol))
        button->setChecked(true);
}

void GallerySettingsDialog::ShowFrameList(const std::vector<std::string>& frames) {
    // Blocked so that clearing and refilling the list do not report row changes to FrameListClick
    // as if the user had chosen them.
    const QSignalBlocker quiet(Pages_->FrameList);
    Pages_->FrameList->clear();
    for (const auto& frame : frames)
        Pages_->FrameList->addItem(Q(frame));
}

void GallerySettingsDialog::SelectFrame(int index) {
    const QSignalBlocker quiet(Pages_->FrameList);
    Pages_->FrameList->setCurrentRow(index);
}

void GallerySettingsDialog::ShowFrameChoice(bool shown) {
    Pages_->FrameSelection->setVisible(shown);
    Pages_->FramePreview->setVisible(shown);
}

void GallerySettingsDialog::ShowFramePiece(int piece, const Bitmap& picture, PiecePlace place) {
    QLabel* image = Pages_->FramePieces[static_cast<std::size_t>(piece)];
    // A zero-width picture clears the piece and shrinks it to nothing; otherwise the label is
    // placed at place.Left/Top at the bitmap's own size.
    if (picture.Width() == 0) {
        image->clear();
        image->resize(0, 0);
        return;
    }
    image->setPixmap(QPixmap::fromImage(ToQImage(picture)));
    image->setGeometry(place.Left, place.Top, picture.Width(), picture.Height());
}

ColorShapeWidget* GallerySettingsDialog::Shape(ColorShape shape) const {
    switch (shape) {
    case ColorShape::Top:
        return Pages_->ColorTop;
    case ColorShape::Left:
        return Pages_->ColorLeft;
    case ColorShape::Center:
        return Pages_->ColorCenter;
    case ColorShape::Bottom:
        return Pages_->ColorBottom;
    case ColorShape::Background:
        return Pages_->BgColor;
    }
    // A value matching no case falls back to the top shape.
    return Pages_->ColorTop;
}

void GallerySettingsDialog::SetShapeColor(ColorShape shape, std::int32_t color) {
    Shape(shape)->SetColor(color);
}

void GallerySettingsDialog::ShowBackgroundPicture(const TJPEGImage& picture) {
    // Stored before the empty check, so an empty picture also replaces the one saved for
    // FieldSettings.
    BackgroundPicture_ = picture;
    if (picture.Empty()) {
        Pages_->BgPicture->clear();
        return;
    }
    const QImage image = ToQImage(picture.ToBitmap());
    // Scaled to the label's current size with its aspect ratio kept.
    Pages_->BgPicture->setPixmap(QPixmap::fromImage(
        image.scaled(Pages_->BgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void GallerySettingsDialog::SetButtons(const GalleryDialogButtons& b) {
    SettingsPages& p = *Pages_;
    p.CreateStart->setEnabled(b.CreateStart);
    p.CreateCancel->setEnabled(b.CreateCancel);
    p.FtpStart->setEnabled(b.FtpStart);
    p.FtpCancel->setEnabled(b.FtpCancel);
    p.Publish->setEnabled(b.Publish);
    p.FtpTest->setEnabled(b.FtpTest);
    Back_->setEnabled(b.Back);
    // A disabled button says why, in its hint (a disabled widget shows it all the same)
    // and to a screen reader.
    const auto explain = [](QWidget* button, const std::string& why) {
        button->setToolTip(Q(why));
        // The description is set only while the button is disabled, so an enabled button has no
        // reason read out.
        button->setAccessibleDescription(button->isEnabled() ? QString() : Q(why));
    };
    explain(p.FtpTest, b.FtpTestHint);
    explain(p.CreateStart, b.CreateStartHint);
    explain(p.FtpStart, b.FtpStartHint);
    explain(p.Publish, b.PublishHint);
    explain(p.CreateCancel, b.CreateCancelHint);
    explain(p.FtpCancel, b.FtpCancelHint);
    explain(Back_, b.BackHint);
}

void GallerySettingsDialog::SetCreateProgress(int percent) {
    Pages_->CreateProgress->setValue(percent);
}

void GallerySettingsDialog::SetUploadProgress(int percent) {
    Pages_->FtpProgress->setValue(percent);
}

std::optional<std::int32_t> GallerySettingsDialog::ChooseColor(std::int32_t initial) {
    // Colours are kept with red in the low byte, green in the next and blue in the third: 0x0080FF
    // gives red 255, green 128, blue 0, and the return packs it back the same way; bits above the
    // third byte are dropped.
    const QColor chosen = QColorDialog::getColor(
        QColor(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF), this, QString(),
        QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog gives no value, so the caller keeps the old colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() | chosen.green() << 8 | chosen.blue() << 16;
}

std::filesystem::path GallerySettingsDialog::ChooseBackgroundPicture() {
    // Any letter case of the extensions: the file system tells them apart.
    const QString file =
        QFileDialog::getOpenFileName(this, Pages_->OpenBgPicture->toolTip(), QString(),
                                     Q(S_.Texts.LangText("Captions", "Bitmaps and JPEG pictures")) +
                                         " (*.[bB][mM][pP] *.[jJ][pP][gG] *.[jJ][pP][eE][gG])");
    // A cancelled file dialog gives an empty path.
    return file.isEmpty() ? std::filesystem::path() : std::filesystem::path(S(file));
}

void GallerySettingsDialog::OpenDocument(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file.string())));
}

void GallerySettingsDialog::StartJob(std::shared_ptr<BackgroundJob> job,
                                     std::function<void(int)> progress,
                                     std::function<void()> finished) {
    Jobs_.Start(std::move(job), std::move(progress),
                [this, finished = std::move(finished)] { Guard(finished); });
}

void GallerySettingsDialog::ChooseTargetFolder() {
    // Starts in the folder already typed; setting the text fires TargetChanged through the
    // connection made in the constructor.
    const QString folder = QFileDialog::getExistingDirectory(
        this, Pages_->ChooseLocalDirectory->toolTip(), Pages_->LocalDirectory->text());
    if (!folder.isEmpty())
        Pages_->LocalDirectory->setText(folder);
}

void GallerySettingsDialog::done(int result) {
    bool close = true;
    // If FormClose throws, close stays true, so the error is shown and the dialog still closes.
    Guard([&] { close = Rules_->FormClose(); });
    if (close)
        QDialog::done(result);
}

bool GallerySettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The number fields: typed characters other than digits are dropped.
    if (event->type() == QEvent::KeyPress) {
        // Only the number fields have this filter, so a key press whose text holds a rejected
        // character is swallowed whole; keys with no text, such as the arrows, pass.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : text)
            if (!NumberFieldAccepts(c.unicode()))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GallerySettingsDialog::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        // Only std::exception is caught; its text is translated as a message before it is shown.
        MsgDlg(Q(S_.Texts.TranslateMessage(e.what())), Q(S_.Texts.LangText("Captions", "Error")),
               "W", S_.DialogOptions, this);
    }
}

} // namespace picturon::ui
