/*
 * Builds the options page's controls, registering each under its name in the ControlRegistry, and
 * moves program settings into and out of them. Show fills the controls from a ProgramOptions, and
 * Read writes the check list, the menu side and the look back. The colour swatches hold their own
 * value, read with SwatchColor. The centre block keeps its design size as a minimum and is
 * re-centred whenever the gradient panel resizes.
 */
#include "OptionsPage.h"

#include "SystemColors.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace picturon::ui {

OptionsPage::OptionsPage(QWidget* parent, ControlRegistry& controls) {
    // The page's background, a gradient from cyan to navy, under the opaque centre block.
    Panel = controls.Add(new GradientPanel(Qt::cyan, QColor(0, 0, 0x80), parent), "pnlOptions",
                         ControlKind::Panel);
    Center = controls.Add(new QWidget(Panel), "pnlOptionsCenter", ControlKind::Panel);
    // The design size, 329 by 313, is also the smallest size OnResize allows.
    Center->resize(329, 313);
    Center->setAutoFillBackground(true);
    auto* grid = new QGridLayout(Center);

    auto* general = controls.Add(new QGroupBox("General options", Center), "gbxGeneralOptions",
                                 ControlKind::GroupBox);
    GeneralOptions =
        controls.Add(new QListWidget(general), "lbxGeneralOptions", ControlKind::ListBox);
    // The entries' order is the index into General that Show and Read use: the exit dialog entry
    // is 0, autobackup is 1.
    for (const char* entry : {"Do not show exit dialog", "Autobackup database"}) {
        auto* item = new QListWidgetItem(entry, GeneralOptions);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    (new QVBoxLayout(general))->addWidget(GeneralOptions);

    MenuPos = controls.Add(new QGroupBox("Menu bar position", Center), "rbxMenuPos",
                           ControlKind::RadioGroup);
    MenuLeft = new QRadioButton("Left", MenuPos);
    MenuRight = new QRadioButton("Right", MenuPos);
    MenuLeft->setChecked(true);
    auto* sides = new QHBoxLayout(MenuPos); // two columns
    sides->addWidget(MenuLeft);
    sides->addWidget(MenuRight);

    auto* languages =
        controls.Add(new QGroupBox("Language", Center), "gbxLanguage", ControlKind::GroupBox);
    Language = controls.Add(new QListWidget(languages), "lbxLanguage", ControlKind::ListBox);
    Language->setToolTip("Select language");
    (new QVBoxLayout(languages))->addWidget(Language);

    auto* messages =
        controls.Add(new QGroupBox("Messages", Center), "gbxMessages", ControlKind::GroupBox);
    auto* colours = new QGridLayout(messages);
    // Adds a label and a 40 by 18 clickable colour box to one row of the Messages grid and returns
    // the box.
    const auto swatch = [&](const char* label, const char* labelName, const char* name, int row) {
        colours->addWidget(controls.Add(new QLabel(label, messages), labelName, ControlKind::Label),
                           row, 0);
        auto* frame = controls.Add(new QFrame(messages), name, ControlKind::Panel);
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(40, 18);
        frame->setAutoFillBackground(true);
        frame->setCursor(Qt::PointingHandCursor);
        colours->addWidget(frame, row, 1);
        return frame;
    };
    StartColor = swatch("Start color:", "lblMsgStartColor", "shpMsgStartColor", 0);
    EndColor = swatch("End color:", "lblMsgEndColor", "shpMsgEndColor", 1);
    SetSwatch(StartColor, clYellow);
    SetSwatch(EndColor, clFuchsia);

    auto* import =
        controls.Add(new QGroupBox("Import", Center), "gbxImport", ControlKind::GroupBox);
    Import =
        controls.Add(new QPushButton("&Import GDF file", import), "btnImport", ControlKind::Button);
    ImportProgress = controls.Add(new QProgressBar(import), "prbImport", ControlKind::Panel);
    ImportProgress->setRange(0, 72);
    ImportProgress->setValue(0);
    auto* importRow = new QVBoxLayout(import);
    importRow->addWidget(Import);
    importRow->addWidget(ImportProgress);

    LookBox = controls.Add(new QGroupBox("Look", Center), "rbxLook", ControlKind::RadioGroup);
    LookSystem = new QRadioButton("System", LookBox);
    LookClassic = new QRadioButton("Classic", LookBox);
    LookSystem->setChecked(true);
    auto* looks = new QHBoxLayout(LookBox);
    looks->addWidget(LookSystem);
    looks->addWidget(LookClassic);

    // Column 0 holds general, menu side and messages; the language list spans rows 0 and 1 of
    // column 1 above import; the look row spans both columns.
    grid->addWidget(general, 0, 0);
    grid->addWidget(MenuPos, 1, 0);
    grid->addWidget(messages, 2, 0);
    grid->addWidget(languages, 0, 1, 2, 1);
    grid->addWidget(import, 2, 1);
    grid->addWidget(LookBox, 3, 0, 1, 2);
    // At least its design size, and as large as the words of the language in use need.
    Panel->OnResize = [this] {
        // For example a minimum size hint of 300 by 350 becomes 329 by 350.
        Center->resize(Center->minimumSizeHint().expandedTo(QSize(329, 313)));
        CentreInParent(Center);
    };
}

// Widens the check list to its widest entry plus both frames and 8 pixels, then reruns OnResize so
// the centre grows to fit; needed whenever the entries' texts change.
void OptionsPage::FitTexts() {
    // The check list shows its entries whole in every language.
    GeneralOptions->setMinimumWidth(GeneralOptions->sizeHintForColumn(0) +
                                    2 * GeneralOptions->frameWidth() + 8);
    Panel->OnResize();
}

void OptionsPage::Show(const ProgramOptions& options) {
    for (int i = 0; i < GeneralOptions->count(); ++i)
        GeneralOptions->item(i)->setCheckState(
            options.General[static_cast<std::size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    (options.MenuOnRight() ? MenuRight : MenuLeft)->setChecked(true);
    (options.Look == ProgramLook::Classic ? LookClassic : LookSystem)->setChecked(true);
    SetSwatch(StartColor, options.StartColor);
    SetSwatch(EndColor, options.EndColor);
    Language->clear();
    for (const auto& name : options.LanguageNames)
        Language->addItem(QString::fromStdString(name));
    // A negative selection leaves the rebuilt list with no row chosen.
    if (options.SelectedLanguage >= 0)
        Language->setCurrentRow(options.SelectedLanguage);
}

// Only the checks, the menu side and the look are written; the colours and the language in options
// are left as they were.
void OptionsPage::Read(ProgramOptions& options) const {
    for (int i = 0; i < GeneralOptions->count(); ++i)
        options.General[static_cast<std::size_t>(i)] =
            GeneralOptions->item(i)->checkState() == Qt::Checked;
    options.MenuPosition = MenuRight->isChecked() ? 1 : 0;
    options.Look = LookClassic->isChecked() ? ProgramLook::Classic : ProgramLook::System;
}

// The value is stored unchanged in the colorValue property and only its resolved RGB is painted,
// so SwatchColor returns the value given here, not the RGB shown.
void OptionsPage::SetSwatch(QFrame* swatch, std::int32_t color) {
    swatch->setProperty("colorValue", color);
    const Rgb rgb = ResolveColor(color);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(rgb.R, rgb.G, rgb.B));
    swatch->setPalette(palette);
}

// A frame never passed to SetSwatch has no such property and yields 0.
std::int32_t OptionsPage::SwatchColor(const QFrame* swatch) const {
    return swatch->property("colorValue").toInt();
}

} // namespace picturon::ui
