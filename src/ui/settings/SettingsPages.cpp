/*
 * Builds the six pages of the settings dialog into a stacked widget and keeps a typed pointer to
 * each control the rest of the dialog uses. Most controls go through a local Builder, which
 * creates each widget under one parent and registers it in the ControlRegistry under a name and a
 * ControlKind. Some labels, the preview and the button groups are created directly and not
 * registered. Pages are added in the order Translations, Colors, Frame, Misc, Create, FTP, so
 * Panels[i] is also the stack's index i. Every widget gets a Qt parent, which owns it; the one
 * delete here drops a layout that is then replaced.
 */
#include "settings/SettingsPages.h"

#include "FlagPictures.h"
#include "Frames.h"
#include "PageStyles.h"
#include "PictureImage.h"
#include "UploadProtocols.h"
#include "common/Icons.h"
#include "settings/PagePreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace picturon::ui {

namespace {

// Builds controls into one parent, registering each under its name.
class Builder {
public:
    // It holds a pointer rather than a reference so that Builder stays assignable; the constructor
    // reassigns b for every page.
    Builder(ControlRegistry& controls, QWidget* parent) : Controls_(&controls), Parent_(parent) {}

    QLabel* Label(const std::string& name, const char* text) {
        // Add hands back the pointer it was given with its own type, so each helper can register
        // and return in one step.
        return Controls_->Add(new QLabel(text, Parent_), name.c_str(), ControlKind::Label);
    }
    // A label that stands for a field: a screen reader names the field by it.
    QLabel* LabelFor(const std::string& name, const char* text, QWidget* field) {
        QLabel* label = Label(name, text);
        label->setBuddy(field);
        return label;
    }
    QLineEdit* Edit(const std::string& name) {
        return Controls_->Add(new QLineEdit(Parent_), name.c_str(), ControlKind::Panel);
    }
    // The limit counts characters: 5 digits allow values up to 99999 and 3 allow up to 999.
    QLineEdit* NumberEdit(const char* name, int digits) {
        QLineEdit* edit = Edit(name);
        edit->setMaxLength(digits);
        edit->setFixedWidth(64);
        return edit;
    }
    QGroupBox* Group(const std::string& name, const char* caption) {
        return Controls_->Add(new QGroupBox(caption, Parent_), name.c_str(), ControlKind::GroupBox);
    }
    QCheckBox* Check(const char* name, const char* caption) {
        return Controls_->Add(new QCheckBox(caption, Parent_), name, ControlKind::Button);
    }
    QPushButton* Button(const char* name, const char* caption) {
        return Controls_->Add(new QPushButton(caption, Parent_), name, ControlKind::Button);
    }
    QProgressBar* Gauge(const char* name) {
        auto* gauge = Controls_->Add(new QProgressBar(Parent_), name, ControlKind::Panel);
        // A fixed 0 to 100 range means callers pass percentages; the bar starts empty.
        gauge->setRange(0, 100);
        gauge->setValue(0);
        return gauge;
    }
    // A group of radio buttons side by side, numbered from 0 in the button group.
    QButtonGroup* Radios(const char* name, const char* caption,
                         const std::vector<const char*>& items, QGroupBox** box = nullptr) {
        // The group box is registered as a RadioGroup; the QButtonGroup itself is not registered.
        auto* group =
            Controls_->Add(new QGroupBox(caption, Parent_), name, ControlKind::RadioGroup);
        // Parenting the button group to the box means it is destroyed together with its buttons.
        auto* buttons = new QButtonGroup(group);
        auto* row = new QHBoxLayout(group);
        int id = 0;
        for (const char* item : items) {
            auto* radio = new QRadioButton(item, group);
            // Ids run from 0 in the order of items, so checkedId is an index into whatever list
            // supplied the captions.
            buttons->addButton(radio, id++);
            row->addWidget(radio);
        }
        row->addStretch();
        // The list must not be empty: button(0) is null when no button was added.
        buttons->button(0)->setChecked(true);
        // The caller gets the box here, because only the button group is returned.
        if (box)
            *box = group;
        return buttons;
    }
    ColorShapeWidget* Shape(const char* name, int width, int height) {
        auto* shape = Controls_->Add(new ColorShapeWidget(Parent_), name, ControlKind::Panel);
        shape->setFixedSize(width, height);
        shape->setToolTip("Click to select color");
        return shape;
    }
    // A builder for a nested container, writing into the same registry.
    Builder In(QWidget* parent) const { return {*Controls_, parent}; }

private:
    ControlRegistry* Controls_;
    QWidget* Parent_;
};

QWidget* Page(QStackedWidget* stack, ControlRegistry& controls, const char* name) {
    // Each page is registered as well as stacked; the order of calls decides its stack index.
    auto* page = controls.Add(new QWidget(stack), name, ControlKind::Panel);
    stack->addWidget(page);
    return page;
}

// The page's groups from the top, the room left below them.
void Column(QWidget* page, std::initializer_list<QWidget*> groups) {
    auto* column = new QVBoxLayout(page);
    for (QWidget* group : groups)
        column->addWidget(group);
    // The stretch keeps the groups packed at the top of the page instead of spread over its
    // height.
    column->addStretch();
}

QIcon FlagIcon(const FlagPicture& flags, int position) {
    // The flag picture at position is converted through QImage, since QIcon takes a pixmap.
    return QIcon(QPixmap::fromImage(ToQImage(flags(position))));
}

} // namespace

SettingsPages::SettingsPages(QStackedWidget* stack, ControlRegistry& controls,
                             const FlagPicture& flags) {
    // Translations
    QWidget* page = Panels[0] = Page(stack, controls, "pnlTranslations");
    Builder b(controls, page);
    QGroupBox* translations = b.Group("gbxTranslations", "Translations");
    auto* tabs = controls.Add(new QTabWidget(translations), "pgcTexts", ControlKind::Panel);
    // The icons are made once and shared by both tabs' flag boxes instead of being converted
    // twice.
    std::vector<QIcon> icons;
    for (int position = 0; position < FlagCount; ++position)
        icons.push_back(FlagIcon(flags, position));
    for (int i = 0; i < 2; ++i) {
        // n is "1" or "2", so the first tab's controls are named like "tabLang1".
        const std::string n = std::to_string(i + 1);
        auto* tab = controls.Add(new QWidget(tabs), ("tabLang" + n).c_str(), ControlKind::TabPage);
        tabs->addTab(tab, QString::fromStdString("Language " + n));
        Builder t = b.In(tab);
        auto* grid = new QGridLayout(tab);
        // Left empty here; LanguageChooser adds the shipped languages and "other".
        LanguageChoice[i] = controls.Add(new QComboBox(tab), ("cbxLanguageChoice" + n).c_str(),
                                         ControlKind::ComboBox);
        grid->addWidget(t.LabelFor("lblLanguageChoice" + n, "Choose language", LanguageChoice[i]),
                        0, 0);
        grid->addWidget(LanguageChoice[i], 0, 1, Qt::AlignLeft);
        LanguageName[i] = t.Edit("edtLanguageName" + n);
        grid->addWidget(t.LabelFor("lblLanguageName" + n, "Language name", LanguageName[i]), 1, 0);
        grid->addWidget(LanguageName[i], 1, 1);
        LangIcon[i] =
            controls.Add(new QComboBox(tab), ("cbxLangIcon" + n).c_str(), ControlKind::ComboBox);
        grid->addWidget(t.LabelFor("lblLangIcon" + n, "Icon", LangIcon[i]), 2, 0);
        LangIcon[i]->setIconSize(QSize(FlagWidth, FlagHeight));
        for (const QIcon& icon : icons)
            LangIcon[i]->addItem(icon, QString());
        FlagSearch[i] = t.Edit("edtFlagSearch" + n);
        FlagSearch[i]->setClearButtonEnabled(true);
        auto* flagRow = new QHBoxLayout;
        flagRow->addWidget(LangIcon[i]);
        // Stretch 1 gives the search field the width the flag box does not need.
        flagRow->addWidget(FlagSearch[i], 1);
        grid->addLayout(flagRow, 2, 1);
        Title[i] = t.Edit("edtTitle" + n);
        grid->addWidget(t.LabelFor("lblTitle" + n, "Title", Title[i]), 3, 0);
        grid->addWidget(Title[i], 3, 1);
        // The two names differ in more than their digit, so they cannot be built from n like the
        // others.
        Copyright[i] = t.Edit(i == 0 ? "edtCopyRight1" : "edtCopyright2");
        grid->addWidget(t.LabelFor("lblCopyright" + n, "Copyright", Copyright[i]), 4, 0);
        grid->addWidget(Copyright[i], 4, 1);
        QGroupBox* words = t.Group("gbxWordTranslations" + n, "Word translations");
        Builder w = b.In(words);
        auto* wordGrid = new QGridLayout(words);
        LangWord[i] = w.Edit("edtLangWord" + n);
        PageWord[i] = w.Edit("edtPageWord" + n);
        CloseWord[i] = w.Edit("edtCloseWord" + n);
        wordGrid->addWidget(w.LabelFor("lblLangWord" + n, "Language", LangWord[i]), 0, 0);
        wordGrid->addWidget(w.LabelFor("lblPageWord" + n, "Pages", PageWord[i]), 0, 1);
        wordGrid->addWidget(w.LabelFor("lblCloseWord" + n, "Close", CloseWord[i]), 0, 2);
        wordGrid->addWidget(LangWord[i], 1, 0);
        wordGrid->addWidget(PageWord[i], 1, 1);
        wordGrid->addWidget(CloseWord[i], 1, 2);
        grid->addWidget(words, 5, 0, 1, 2);
        // The empty row 6 takes the spare height, which keeps rows 0 to 5 at the top of the tab.
        grid->setRowStretch(6, 1);
    }
    Builder g = b.In(translations);
    // Ids 0, 1 and 2 stand for both languages, only the first and only the second.
    LangSelection = g.Radios("rbxLangSelection", "Use language", {"1 + 2", "1 only", "2 only"});
    auto* translationsColumn = new QVBoxLayout(translations);
    translationsColumn->addWidget(tabs);
    // Radios returns only the button group, so its box is reached through the first button's
    // parent.
    translationsColumn->addWidget(LangSelection->button(0)->parentWidget());
    Column(page, {translations});

    // Colors: each shape beside what it colours and how well the text on it reads, a
    // picture of a page in these colours beside them.
    page = Panels[1] = Page(stack, controls, "pnlColors");
    b = Builder(controls, page);
    QGroupBox* colors = b.Group("gbxColors", "Colors");
    Builder p = b.In(colors);
    // The four bar shapes share one size; the background's own shape is added further down.
    ColorTop = p.Shape("shpColorTop", 40, 20);
    ColorLeft = p.Shape("shpColorLeft", 40, 20);
    ColorCenter = p.Shape("shpColorCenter", 40, 20);
    ColorBottom = p.Shape("shpColorBottom", 40, 20);
    auto* colorGrid = new QGridLayout;
    // ColorContrasts has four entries, so rows 0 to 3 cover Top, Left, Center and Bottom.
    // ColorRoles[4], the background's label, is made with the background group.
    for (std::size_t i = 0; i < ColorContrasts.size(); ++i) {
        const int row = static_cast<int>(i);
        // Their words come from the script's captions, which the warnings share.
        ColorRoles[i] = new QLabel(colors);
        ColorRoles[i]->setWordWrap(true);
        ColorContrasts[i] = new QLabel(colors);
        // ColorShapes follows ColorShape's order, so row i shows shape i with its role and its
        // contrast.
        colorGrid->addWidget(ColorShapes()[i], row, 0);
        colorGrid->addWidget(ColorRoles[i], row, 1);
        colorGrid->addWidget(ColorContrasts[i], row, 2);
    }
    colorGrid->setColumnStretch(1, 1);
    // The presets, below the colours they set and the preview.
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(p.Label("lblColorPresets", "Presets:"));
    const char* const presetNames[] = {"btnColorLight", "btnColorDark", "btnColorClassic"};
    for (std::size_t i = 0; i < ColorPresets.size(); ++i) {
        // presetNames must list as many names as ColorPresets has buttons; each caption comes from
        // the presets' table at the same index.
        presetRow->addWidget(ColorPresets[i] =
                                 p.Button(presetNames[i], picturon::ColorPresets()[i].Name));
        // Enter in the dialog must not replace every colour.
        ColorPresets[i]->setAutoDefault(false);
    }
    presetRow->addStretch();
    ColorPreview = new PagePreviewWidget(colors);
    auto* colorRow = new QHBoxLayout;
    colorRow->addLayout(colorGrid, 1);
    // Stretch 0 and top alignment keep the preview at its fixed size beside the growing grid.
    colorRow->addWidget(ColorPreview, 0, Qt::AlignTop);
    auto* colorColumn = new QVBoxLayout(colors);
    colorColumn->addLayout(colorRow);
    colorColumn->addLayout(presetRow);
    QGroupBox* background = nullptr;
    // Ids: 0 for a colour, 1 for a picture.
    Background = b.Radios("rbxBackGround", "Background", {"Color", "Picture"}, &background);
    delete background->layout(); // the choices stand beside what they choose
    // A widget can have only one layout set; with the old one deleted the grid can take the box,
    // and the radio buttons, which are children of the box, survive.
    auto* backgroundGrid = new QGridLayout(background);
    Builder bg = b.In(background);
    BgColor = bg.Shape("shpBgColor", 47, 21);
    BgPicture = controls.Add(new QLabel(background), "ImgBgPic", ControlKind::Panel);
    // 47 by 47 with a box frame, so the place shows even before a picture is loaded.
    BgPicture->setFixedSize(47, 47);
    BgPicture->setFrameShape(QFrame::Box);
    BgPicture->setAlignment(Qt::AlignCenter);
    OpenBgPicture = controls.Add(new QToolButton(background), "btnOpenBgPic", ControlKind::Panel);
    OpenBgPicture->setIcon(ProgramIcon("document-open"));
    OpenBgPicture->setToolTip("Open picture");
    // Each radio button heads the row of the control it chooses.
    backgroundGrid->addWidget(Background->button(0), 0, 0);
    backgroundGrid->addWidget(BgColor, 0, 1);
    ColorRoles[4] = new QLabel(background);
    backgroundGrid->addWidget(ColorRoles[4], 0, 2, 1, 2);
    backgroundGrid->addWidget(Background->button(1), 1, 0);
    backgroundGrid->addWidget(BgPicture, 1, 1);
    backgroundGrid->addWidget(OpenBgPicture, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    backgroundGrid->setColumnStretch(3, 1);
    ContrastWarnings = new QLabel(page);
    ContrastWarnings->setWordWrap(true);
    // The warnings sit between the colours they judge and the background group.
    Column(page, {colors, ContrastWarnings, background});

    // Frame
    page = Panels[2] = Page(stack, controls, "pnlFrame");
    b = Builder(controls, page);
    QGroupBox* useFrame = nullptr;
    // Ids 0, 1 and 2 stand for no frame, a graphic frame and an HTML frame.
    UseFrame = b.Radios("rbxUseFrame", "Frame", {"None", "Graphic", "HTML"}, &useFrame);
    FrameSelection = b.Group("gbxFrameSelection", "Frame selection");
    FrameList = controls.Add(new QListWidget(FrameSelection), "lbxFrameList", ControlKind::ListBox);
    (new QVBoxLayout(FrameSelection))->addWidget(FrameList);
    FramePreview = b.Group("gbxFramePreview", "Preview");
    auto* ring = controls.Add(new QWidget(FramePreview), "pnlFramePreview", ControlKind::Panel);
    // A fixed white square on which the frame's pieces are shown.
    ring->setFixedSize(120, 120);
    ring->setAutoFillBackground(true);
    QPalette white = ring->palette();
    white.setColor(QPalette::Window, Qt::white);
    ring->setPalette(white);
    const char* const pieceNames[] = {"imgTL", "imgTC", "imgTR", "imgML",
                                      "imgMR", "imgBL", "imgBC", "imgBR"};
    // The labels are children of the ring with no layout, so they keep whatever geometry they are
    // given; pieceNames must have as many entries as FramePieces, which is eight.
    for (std::size_t i = 0; i < FramePieces.size(); ++i)
        FramePieces[i] = controls.Add(new QLabel(ring), pieceNames[i], ControlKind::Panel);
    auto* previewColumn = new QVBoxLayout(FramePreview);
    previewColumn->addWidget(ring, 0, Qt::AlignHCenter);
    previewColumn->addStretch();
    // Both groups start hidden.
    FrameSelection->hide();
    FramePreview->hide();
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(FrameSelection, 1);
    frameRow->addWidget(FramePreview);
    auto* frameColumn = new QVBoxLayout(page);
    frameColumn->addWidget(useFrame);
    // Stretch 1 lets the list take the rest of the page's height; unlike Column, no stretch is
    // added below.
    frameColumn->addLayout(frameRow, 1);

    // Misc
    page = Panels[3] = Page(stack, controls, "pnlMisc");
    b = Builder(controls, page);
    QGroupBox* sizes = b.Group("gbxPictureSizes", "Maximum size of pictures");
    Builder s = b.In(sizes);
    auto* sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(s.Label("lblWidth", "Width"), 0, 1);
    sizeGrid->addWidget(s.Label("lblHeight", "Height"), 0, 2);
    sizeGrid->addWidget(s.Label("lblSmall", "Small"), 1, 0);
    // Five digits at most, so a size of up to 99999 can be typed.
    sizeGrid->addWidget(SmallWidth = s.NumberEdit("edtSmallWidth", 5), 1, 1);
    sizeGrid->addWidget(SmallHeight = s.NumberEdit("edtSmallHeight", 5), 1, 2);
    sizeGrid->addWidget(s.Label("lblBig", "Big"), 2, 0);
    sizeGrid->addWidget(BigWidth = s.NumberEdit("edtBigWidth", 5), 2, 1);
    sizeGrid->addWidget(BigHeight = s.NumberEdit("edtBigHeight", 5), 2, 2);
    sizeGrid->setColumnStretch(3, 1);
    QGroupBox* options = b.Group("gbxOptions", "Options");
    Builder o = b.In(options);
    auto* optionGrid = new QGridLayout(options);
    // The two placements side by side, so the options keep the page within the dialog's
    // height.
    auto* placement = new QHBoxLayout;
    placement->addWidget(CenterAlign = o.Check("chbCenterAlign", "Center gallery"));
    placement->addWidget(Maximized = o.Check("chbMaximized", "Maximized"));
    placement->addStretch();
    optionGrid->addLayout(placement, 0, 0, 1, 4);
    // Three digits at most, with the percent sign as a label beside it.
    OutputQuality = o.NumberEdit("edtOutputQuality", 3);
    optionGrid->addWidget(o.LabelFor("lblOutputQuality", "Output quality", OutputQuality), 1, 0);
    optionGrid->addWidget(OutputQuality, 1, 1);
    optionGrid->addWidget(o.Label("lblPercent", "%"), 1, 2);
    // The camera's details under each photo, shown by the modern pages only.
    optionGrid->addWidget(PhotoDetails = o.Check("chbPhotoDetails", "Photo details"), 2, 0, 1, 3);
    // The stored photos as one ZIP, linked from every page.
    optionGrid->addWidget(OriginalsDownload =
                              o.Check("chbOriginalsDownload", "Download of the originals (ZIP)"),
                          3, 0, 1, 3);
    optionGrid->setColumnStretch(3, 1);
    QGroupBox* style = nullptr;
    std::vector<const char*> styles;
    // The names are read while Radios builds the buttons, which copy them into their captions.
    for (const PageStyleEntry& row : PageStyles())
        styles.push_back(row.Name);
    // Button ids follow the order of the PageStyles table.
    PageStyle = b.Radios("rbxPageStyle", "Page style", styles, &style);
    // Optional: where the gallery will be found, for links that leave the site.
    QGroupBox* site = b.Group("gbxSiteAddress", "Site address");
    Builder a = b.In(site);
    auto* siteGrid = new QGridLayout(site);
    SiteAddress = a.Edit("edtSiteAddress");
    // The hint shows only while the field is empty.
    SiteAddress->setPlaceholderText("https://example.org/gallery/");
    SiteAddress->setToolTip("Optional: the address the gallery is published at. Shared links, "
                            "language links and sitemap.xml then use full addresses.");
    siteGrid->addWidget(a.LabelFor("lblSiteAddress", "Address (optional)", SiteAddress), 0, 0);
    siteGrid->addWidget(SiteAddress, 0, 1);
    Column(page, {sizes, options, style, site});

    // Create
    page = Panels[4] = Page(stack, controls, "pnlCreate");
    b = Builder(controls, page);
    QGroupBox* create = b.Group("gbxCreateGallery", "Create gallery");
    Builder c = b.In(create);
    auto* createGrid = new QGridLayout(create);
    LocalDirectory = c.Edit("edtLocalDirectory");
    createGrid->addWidget(c.LabelFor("lblLocalDirectory", "Target directory", LocalDirectory), 0, 0,
                          1, 2);
    createGrid->addWidget(LocalDirectory, 1, 0);
    ChooseLocalDirectory =
        controls.Add(new QToolButton(create), "btnLocalDirectory", ControlKind::Panel);
    ChooseLocalDirectory->setIcon(ProgramIcon("folder-open"));
    ChooseLocalDirectory->setToolTip("Choose folder");
    createGrid->addWidget(ChooseLocalDirectory, 1, 1);
    createGrid->addWidget(Autostart =
                              c.Check("chbAutostartGallery", "Preview in browser after creation"),
                          2, 0, 1, 2);
    createGrid->addWidget(c.Label("lblCreateStatus", "Status"), 3, 0, 1, 2);
    // The same 0 to 100 gauge as the FTP page's.
    createGrid->addWidget(CreateProgress = c.Gauge("prbGallery"), 4, 0, 1, 2);
    auto* createButtons = new QHBoxLayout;
    createButtons->addWidget(MakeEverything =
                                 c.Check("chbMakeEverything", "Make everything again"));
    createButtons->addStretch();
    // Start and Cancel sit at the right end, pushed there by the stretch before them.
    createButtons->addWidget(CreateStart = c.Button("btnCreateGallery", "Start"));
    createButtons->addWidget(CreateCancel = c.Button("btnCreateCancel", "Cancel"));
    createGrid->addLayout(createButtons, 5, 0, 1, 2);
    Column(page, {create});

    // FTP
    page = Panels[5] = Page(stack, controls, "pnlFTP");
    b = Builder(controls, page);
    QGroupBox* ftp = b.Group("gbxFTPTransfer", "FTP transfer");
    Builder f = b.In(ftp);
    auto* ftpGrid = new QGridLayout(ftp);
    FtpServer = f.Edit("edtFTPServer");
    ftpGrid->addWidget(f.LabelFor("lblFTPServer", "Server", FtpServer), 0, 0);
    ftpGrid->addWidget(FtpServer, 0, 1);
    FtpUser = f.Edit("edtFTPUser");
    ftpGrid->addWidget(f.LabelFor("lblFTPUser", "User", FtpUser), 1, 0);
    ftpGrid->addWidget(FtpUser, 1, 1);
    FtpPassword = f.Edit("edtFTPPassword");
    ftpGrid->addWidget(f.LabelFor("lblFTPPassword", "Password", FtpPassword), 2, 0);
    ftpGrid->addWidget(FtpPassword, 2, 1);
    // The typed characters are masked on screen; text still returns them as typed.
    FtpPassword->setEchoMode(QLineEdit::Password);
    FtpDirectory = f.Edit("edtFTPDirectory");
    ftpGrid->addWidget(f.LabelFor("lblFTPDirectory", "Target directory", FtpDirectory), 3, 0);
    ftpGrid->addWidget(FtpDirectory, 3, 1);
    // Side by side, and the test beside the protocol, so that the page keeps room for the
    // test's finding without making the dialog taller than a small screen at scale 2.
    auto* checks = new QHBoxLayout;
    checks->addWidget(Passive = f.Check("chbPassive", "Passive mode"));
    checks->addWidget(ShowFtpLog = f.Check("chbShowFTPLog", "Show log file after transfer"));
    checks->addStretch();
    ftpGrid->addLayout(checks, 4, 0, 1, 2);
    QGroupBox* protocol = nullptr;
    std::vector<const char*> protocols;
    // The buttons take the order of UploadProtocols, so a checked id is an index into that table.
    for (const UploadProtocol& row : UploadProtocols())
        protocols.push_back(row.Name);
    Protocol = f.Radios("rbxProtocol", "Protocol", protocols, &protocol);
    auto* protocolRow = new QHBoxLayout;
    // The protocol box takes the row's width; the test button stays at its own size, level with
    // the box's bottom.
    protocolRow->addWidget(protocol, 1);
    // Connects, logs in and checks the server and the remote folder; its finding shows on
    // the line below the buttons.
    protocolRow->addWidget(FtpTest = f.Button("btnFTPTest", "Test connection"), 0, Qt::AlignBottom);
    ftpGrid->addLayout(protocolRow, 5, 0, 1, 2);
    QGroupBox* status = b.Group("gbxFTPStatus", "Status");
    Builder st = b.In(status);
    auto* statusGrid = new QGridLayout(status);
    // The gauge spans all four columns of the row below it.
    statusGrid->addWidget(FtpProgress = st.Gauge("gauFTP"), 0, 0, 1, 4);
    statusGrid->addWidget(SendEverything = st.Check("chbSendEverything", "Send everything"), 1, 0);
    statusGrid->addWidget(FtpStart = st.Button("btnFTPStart", "Start"), 1, 1);
    statusGrid->addWidget(Publish = st.Button("btnPublish", "Publish"), 1, 2);
    statusGrid->addWidget(FtpCancel = st.Button("btnFTPCancel", "Cancel"), 1, 3);
    // What the last upload did, in the program's words: no caption to translate.
    statusGrid->addWidget(FtpCounts = new QLabel(status), 2, 0, 1, 4);
    FtpCounts->setWordWrap(true);
    // Room for a finding of a few lines from the start: the dialog does not grow, so a
    // longer line would otherwise squeeze the groups above it.
    FtpCounts->setMinimumHeight(5 * FtpCounts->fontMetrics().lineSpacing());
    FtpCounts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Column 0 takes the spare width, so the three buttons keep their own size.
    statusGrid->setColumnStretch(0, 1);
    // Like every page but Frame, the groups stay at the top with the stretch below them.
    Column(page, {ftp, status});
}

} // namespace picturon::ui
