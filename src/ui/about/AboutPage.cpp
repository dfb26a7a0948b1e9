/*
 * Builds the About page in the given parent and registers each widget with the control registry as
 * it is made, so a translation can reach its texts. The left column is a fixed-width picture panel
 * with the name, the version, clickable web and mail labels and badges. The right column holds the
 * version check, the credits and the donation area. Clicks on the two link labels arrive through
 * the page's event filter. The check button starts a job on Checks_ that, once it ends, restores
 * the cursor and reports the answer, and the donate button opens the donation address.
 */
#include "about/AboutPage.h"

#include "Errors.h"
#include "MakerAddresses.h"
#include "RtfReader.h"
#include "VersionCheck.h"
#include "WebAddresses.h"
#include "common/OpenLink.h"
#include "common/RichTextField.h"
#include "look/ClassicColors.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace picturon::ui {

namespace {

QLabel* Picture(QWidget* parent, ControlRegistry& controls, const char* name, const QString& file,
                QSize size) {
    // A picture is registered as a Panel, so a script can give it a hint but no caption.
    auto* picture = controls.Add(new QLabel(parent), name, ControlKind::Panel);
    // The icon is drawn at the requested size and the label is fixed to that size, so no layout
    // stretches the picture.
    picture->setPixmap(QIcon(file).pixmap(size));
    picture->setFixedSize(size);
    return picture;
}

QFont ArialBold(const QFont& base, int pixels) {
    QFont font = base;
    font.setFamily("Arial");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

AboutPage::AboutPage(QWidget* parent, ControlRegistry& controls, Prompter& ask,
                     const Translator& texts, std::function<std::string()> versionFile)
    : Ask_(ask), Texts_(texts), VersionFile_(std::move(versionFile)) {
    // The program's name, its version and the addresses are data, not captions: no
    // script changes them, so they are registered as hint-only controls.
    Panel = controls.Add(new QWidget(parent), "pnlAbout", ControlKind::Panel);
    auto* program = controls.Add(new QGroupBox("About this program", Panel), "gbxAboutProgram",
                                 ControlKind::GroupBox);
    auto* page = new QVBoxLayout(Panel);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(program);

    auto* about = controls.Add(new QWidget(program), "AboutPanel", ControlKind::Panel);
    about->setFixedWidth(257);
    auto* image = controls.Add(new QLabel(about), "AboutImage", ControlKind::Panel);
    image->setPixmap(QIcon(":/about/background.svg").pixmap(QSize(257, 225)));
    image->setScaledContents(true);
    image->setFixedSize(257, 225);
    // The 32-pixel logo at left 112 has its middle at 112 + 16 = 128, about half of the image's
    // 257.
    Picture(image, controls, "Image13", ":/about/logo.svg", QSize(32, 32))->move(112, 6);
    auto* presents =
        controls.Add(new QLabel("presents:", image), "PresentLabel", ControlKind::Label);
    QFont bold = presents->font();
    bold.setBold(true);
    presents->setFont(bold);
    presents->setAlignment(Qt::AlignHCenter);
    // The label spans the image's full width, so a translated text of any length stays centred.
    presents->setGeometry(0, 41, 257, 18);
    const auto name = [&](const char* objectName, QColor colour, QRect place) {
        auto* label = controls.Add(new QLabel("Picturon", image), objectName, ControlKind::Panel);
        label->setFont(ArialBold(label->font(), 27));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(place);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    // Both centred on the same middle, the silver one three pixels lower as a shadow.
    name("ProgNameLabel2", QColor(0xC0, 0xC0, 0xC0), QRect(8, 66, 241, 36));
    name("ProgNameLabel1", QColor(0x80, 0, 0), QRect(24, 63, 209, 36));

    auto* versionRow = new QHBoxLayout;
    auto* version = controls.Add(new QLabel("Version", about), "VersionLabel", ControlKind::Label);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The number is a Panel and is never translated; with stretch 1 each, the right-aligned
    // caption and the number split the row and meet in the middle.
    VersionNumber =
        controls.Add(new QLabel(ProgramVersion, about), "lblVersionNumber", ControlKind::Panel);
    for (QLabel* label : {version, VersionNumber})
        label->setFont(ArialBold(label->font(), 16));
    versionRow->addWidget(version, 1);
    versionRow->addWidget(VersionNumber, 1);

    // Each link row puts an icon and an underlined label between two stretches, which centre them.
    // The label is returned so the caller can keep it in Url or Mail for the event filter.
    const auto link = [&](const char* pictureName, const QString& picture, const char* labelName,
                          const char* text, const char* hint) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(Picture(about, controls, pictureName, picture, QSize(16, 16)));
        auto* label = controls.Add(new QLabel(text, about), labelName, ControlKind::Panel);
        // Links in the desktop's link colour; blue in the Classic look.
        label->setForegroundRole(QPalette::Link);
        SetClassicColors(label, {{QPalette::Link, Qt::blue}});
        QFont underlined = label->font();
        underlined.setUnderline(true);
        label->setFont(underlined);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(hint);
        // The page receives the label's mouse events through eventFilter, which opens the label's
        // own text as the link.
        label->installEventFilter(this);
        row->addWidget(label);
        row->addStretch();
        return std::pair{row, label};
    };
    QHBoxLayout* urlRow;
    QHBoxLayout* mailRow;
    // Unpacks the returned pair into the local row and the member label that eventFilter compares
    // against.
    std::tie(urlRow, Url) =
        link("URLImg", ":/about/web.svg", "lblURL", MakerWebAddress, "Visit the maker's web site");
    std::tie(mailRow, Mail) =
        link("eMailImg", ":/about/mail.svg", "lbleMail", MakerMailAddress, "Write to the maker");

    auto* badges = new QHBoxLayout;
    auto* noSpy = Picture(about, controls, "NoSpyImg", ":/about/nospy.svg", QSize(40, 40));
    noSpy->setToolTip("No advertising and no spying: Picturon tells nobody what you do");
    auto* free = Picture(about, controls, "FreewareImg", ":/about/free.svg", QSize(40, 40));
    free->setToolTip("Picturon costs nothing");
    auto* freeware =
        controls.Add(new QLabel("Freeware", about), "FreewareLabel", ControlKind::Label);
    freeware->setFont(bold);
    badges->addStretch();
    badges->addWidget(noSpy);
    badges->addWidget(free);
    badges->addWidget(freeware);
    badges->addStretch();

    auto* aboutColumn = new QVBoxLayout(about);
    aboutColumn->setContentsMargins(0, 0, 0, 0);
    aboutColumn->addWidget(image);
    aboutColumn->addLayout(versionRow);
    aboutColumn->addLayout(urlRow);
    aboutColumn->addLayout(mailRow);
    aboutColumn->addLayout(badges);
    aboutColumn->addStretch();

    auto* right = new QWidget(program);
    auto* check = controls.Add(new QGroupBox("Version check", right), "gbxVersionCheck",
                               ControlKind::GroupBox);
    check->setFixedHeight(49);
    CheckVersionButton = controls.Add(new QPushButton("Online check for latest version", check),
                                      "btnCheckVersion", ControlKind::Button);
    CheckVersionButton->setIcon(QIcon(":/about/update.svg"));
    // Long translations of the caption must not widen the window.
    CheckVersionButton->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* checkRow = new QVBoxLayout(check);
    checkRow->setContentsMargins(6, 0, 6, 2);
    checkRow->addWidget(CheckVersionButton);

    auto* thanks = controls.Add(new QGroupBox("Credits", right), "DankBox", ControlKind::GroupBox);
    Credits = controls.Add(new QPlainTextEdit(thanks), "DankMemo", ControlKind::Memo);
    // Read-only with no horizontal scroll bar, so long credit lines wrap at the field's width
    // inside its fixed 88 pixels.
    Credits->setReadOnly(true);
    Credits->setPlainText(
        "* Thanks to the Qt project for the toolkit that draws Picturon's windows.\n"
        "* Thanks to the SQLite; libjpeg-turbo; libpng; giflib; libexif and curl projects for "
        "the libraries Picturon is built on.");
    Credits->setFixedHeight(88);
    Credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    (new QVBoxLayout(thanks))->addWidget(Credits);

    auto* donations =
        controls.Add(new QGroupBox("Donations", right), "Donations", ControlKind::GroupBox);
    // Registered as a Panel: its text comes from LoadDonationText and not from the script.
    Donations = controls.Add(new RichTextField(donations), "DonationsEdit", ControlKind::Panel);
    Donations->setMinimumHeight(40);
    DonationBottom =
        controls.Add(new ResizingPanel(donations), "DonationBottomPanel", ControlKind::Panel);
    DonationBottom->setFixedHeight(112);
    DonateButton = controls.Add(new QPushButton("Support Picturon", DonationBottom), "PayPalBtn",
                                ControlKind::Button);
    DonateButton->setIcon(QIcon(":/about/donate.svg"));
    DonateButton->setIconSize(QSize(64, 64));
    DonateButton->setFixedSize(249, 104);
    DonateButton->setToolTip("Opens the maker's web site, which tells how to support Picturon");
    // Keeps the 249 by 104 button centred whenever the bottom panel is resized. Example: a panel
    // 300 by 112 puts it at (150 - 124, 56 - 52) = (26, 4).
    DonationBottom->OnResize = [this] { CentreInParent(DonateButton); };
    auto* donationColumn = new QVBoxLayout(donations);
    donationColumn->setContentsMargins(4, 4, 4, 4);
    // Stretch 1 gives the donation text all spare height, while the bottom panel keeps its fixed
    // 112.
    donationColumn->addWidget(Donations, 1);
    donationColumn->addWidget(DonationBottom);

    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(check);
    rightColumn->addWidget(thanks);
    // The donations box takes the spare height of the right column, and the right column takes the
    // spare width, since the picture panel is fixed at 257.
    rightColumn->addWidget(donations, 1);
    auto* row = new QHBoxLayout(program);
    row->addWidget(about);
    row->addWidget(right, 1);

    // With the page as context, the connection ends when the page is destroyed.
    connect(CheckVersionButton, &QPushButton::clicked, this, [this] { CheckVersion(); });
    connect(DonateButton, &QPushButton::clicked, this, [] { OpenLink(DonationAddress); });
}

AboutPage::~AboutPage() {
    // CheckVersion sets a busy cursor that only the job's completion restores; if the page goes
    // while a check runs, it is restored here so that the cursor does not stay busy.
    if (Checks_.Running())
        QApplication::restoreOverrideCursor();
}

bool AboutPage::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on Url or Mail opens a link, and returning true consumes it;
    // every other event goes to the base filter.
    if ((watched == Url || watched == Mail) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenLink(static_cast<QLabel*>(watched)->text());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void AboutPage::LoadDonationText(const std::filesystem::path& file) {
    // The error_code form does not throw, and it returns false when the check fails, so a path
    // that cannot be checked clears the field like a missing one.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        Donations->clear();
        return;
    }
    try {
        StyledText text = ReadRtfFile(file);
        // Web addresses in the text are marked before it is shown.
        MarkWebAddresses(text);
        Donations->ShowStyledText(text);
    } catch (const Error& e) {
        // A file that cannot be read shows the error's message in place of the text.
        Donations->setPlainText(QString::fromStdString(e.what()));
    }
}

void AboutPage::CheckVersion() {
    // A second request while a check runs does nothing; the button also stays disabled until the
    // job ends.
    if (Checks_.Running())
        return;
    CheckVersionButton->setEnabled(false);
    // This override cursor is paired with the one restore in the completion, or in the destructor
    // if the page goes first.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The address is asked for at each check, so a changed setting counts from the next click. The
    // lambda holds its own share of the job, so the job still exists when the lambda reads its
    // answer and address.
    auto check = std::make_shared<VersionCheckJob>(VersionFile_());
    Checks_.Start(check, {}, [this, check] {
        QApplication::restoreOverrideCursor();
        CheckVersionButton->setEnabled(true);
        // ReportVersion gets the job's answer and address, the prompter and the texts, and a
        // callback that opens any address it chooses to offer.
        ReportVersion(check->Answer(), check->Url(), Ask_, Texts_, [](const std::string& address) {
            OpenLink(QString::fromStdString(address));
        });
    });
}

} // namespace picturon::ui
