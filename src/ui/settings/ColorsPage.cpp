/*
 * Wires the Colors page so that a colour change, a page-style toggle or a preset click each end in
 * Refresh. Refresh reads the shapes' colours into a PageColors, works out the text contrasts for
 * the checked style and hands them to the preview, the figures beside the colours and the warning
 * label.
 */
#include "settings/ColorsPage.h"

#include "settings/PagePreview.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

namespace picturon::ui {

// Parented to the second panel, so Qt deletes this object together with that page.
ColorsPageUpdates::ColorsPageUpdates(SettingsPages& pages, const Translator& texts)
    : QObject(pages.Panels[1]), Pages_(pages), Texts_(texts) {
    SettingsPages& p = Pages_;
    for (std::size_t i = 0; i < p.ColorRoles.size(); ++i)
        p.ColorRoles[i]->setText(QString::fromStdString(
            Texts_.LangText("Captions", ColorRole(static_cast<ColorShape>(i)))));
    // Assigning OnChanged replaces any handler a shape had before, and Refresh runs after every
    // SetColor on it.
    for (ColorShapeWidget* shape : p.ColorShapes())
        shape->OnChanged = [this] { Refresh(); };
    connect(p.PageStyle, &QButtonGroup::idToggled, this, [this] { Refresh(); });
    for (std::size_t i = 0; i < p.ColorPresets.size(); ++i)
        connect(p.ColorPresets[i], &QPushButton::clicked, this, [this, i] {
            // A preset's colours are matched to the shapes by position, so its order must follow
            // ColorShapes(); Refresh runs once per shape set.
            const PageColors& colors = ColorPresets()[i].Colors;
            const auto shapes = Pages_.ColorShapes();
            for (std::size_t s = 0; s < shapes.size(); ++s)
                shapes[s]->SetColor(colors[s]);
        });
    // Runs once at once, so the preview and figures match the starting colours before any change.
    Refresh();
}

void ColorsPageUpdates::Refresh() {
    SettingsPages& p = Pages_;
    PageColors colors{};
    const auto shapes = p.ColorShapes();
    for (std::size_t s = 0; s < shapes.size(); ++s)
        colors[s] = shapes[s]->Color();
    const auto contrasts = TextContrasts(colors, p.PageStyle->checkedId());
    p.ColorPreview->Show(colors, contrasts);
    for (const TextContrast& contrast : contrasts) {
        // Each contrast picks the figure label at its region's shape index.
        QLabel* figure = p.ColorContrasts[ShapeIndex(contrast.Region)];
        figure->setText(QString::fromStdString(ContrastFigure(contrast, Texts_)));
        // The figure of a hard-to-read text stands out beside its colour.
        QFont font = figure->font();
        font.setBold(!contrast.Readable());
        figure->setFont(font);
    }
    const std::string warning = ContrastWarning(contrasts, Texts_);
    p.ContrastWarnings->setText(QString::fromStdString(warning));
    // An empty warning hides the label instead of leaving a blank row.
    p.ContrastWarnings->setVisible(!warning.empty());
}

} // namespace picturon::ui
