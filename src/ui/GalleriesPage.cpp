/*
 * Builds the galleries page and fills it on request. The page is a gradient panel holding a
 * centred inner widget with two flat report lists side by side (galleries and a picture preview)
 * and a fixed-width column of four buttons. Each control is registered by name with the
 * ControlRegistry. The owner fills the page through ShowList and ShowPreview, enables the buttons
 * that need a selected gallery through SetButtonsEnabled, and calls FitButtons after captions
 * change so the button column grows to fit them. Resize handlers keep the inner widget at 90% of
 * the panel and keep the buttons centred in their column.
 */
#include "GalleriesPage.h"

#include "GalleryId.h"
#include "PictureImage.h"
#include "common/DisabledHint.h"
#include "common/Icons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace picturon::ui {

namespace {

// Both lists share this set-up: flat rows with no expand decoration, no in-place editing, and only
// one whole row selectable at a time.
QTreeWidget* ReportList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The thumbnail on a 48 x 48 canvas, as the list's image list holds it.
QIcon Thumbnail(const std::string& jpeg) {
    QPixmap canvas(48, 48);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // The image is drawn at its own size from the top-left corner. A larger picture is clipped to
    // the 48 x 48 canvas, and a smaller one leaves white around it.
    painter.drawImage(0, 0, JpegToQImage(jpeg));
    return QIcon(canvas);
}

} // namespace

// The buttons must exist before SetButtonsEnabled is called. FitButtons runs last so it measures
// buttons that are already laid out.
GalleriesPage::GalleriesPage(QWidget* parent, ControlRegistry& controls) {
    Panel = controls.Add(new GradientPanel(Qt::yellow, QColor(0x80, 0, 0), parent), "pnlProjects",
                         ControlKind::Panel);
    Center = controls.Add(new QWidget(Panel), "pnlProjectsCenter", ControlKind::Panel);
    Projects = controls.Add(ReportList(Center), "lvwProjects", ControlKind::ListView);
    Projects->setHeaderLabels({"Name", "ID", "Pictures", "Made"});
    // The name keeps a readable width; the picture count and the date follow it.
    Projects->setColumnWidth(0, 150);
    // Only the picture-count column follows its contents. The other columns keep the widths they
    // were given.
    Projects->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    PicList = controls.Add(ReportList(Center), "lvwPicList", ControlKind::ListView);
    PicList->setHeaderLabels({"Picture and title 1", "Title 2"});
    PicList->setIconSize(QSize(48, 48));
    PicList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Right = controls.Add(new ResizingPanel(Center), "pnlProjectRight", ControlKind::Panel);
    Right->setFixedWidth(110);
    RightButtons = controls.Add(new QWidget(Right), "pnlProjectRightButtons", ControlKind::Panel);
    const auto button = [&](const char* name, const char* caption, const char* hint,
                            const char* icon) {
        auto* b = controls.Add(new QPushButton(caption, RightButtons), name, ControlKind::Button);
        b->setToolTip(hint);
        b->setIcon(ProgramIcon(icon));
        b->setMinimumSize(90, 28);
        return b;
    };
    NewGallery = button("btnNewGallery", "&New", "Open a new, empty gallery", "document-new");
    Load = button("btnLoadProject", "&Load", "Load gallery", "folder-open");
    Rename = button("btnRenProject", "&Rename", "Rename gallery", "edit-rename");
    Delete = button("btnDelProject", "&Delete", "Delete gallery", "edit-delete");
    auto* buttons = new QVBoxLayout(RightButtons);
    for (auto* b : {NewGallery, Load, Rename, Delete})
        buttons->addWidget(b);
    RightButtons->adjustSize();
    // Until a gallery is listed and selected, only New can be pressed.
    SetButtonsEnabled(false);

    auto* row = new QHBoxLayout(Center);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Projects, 3);
    row->addWidget(PicList, 2);
    row->addWidget(Right);
    // The inner widget takes 90% of each side. An 800 x 600 panel gives a 720 x 540 centre, placed
    // with 40 and 30 pixels to spare on each side.
    Panel->OnResize = [this] {
        Center->resize(static_cast<int>(Panel->width() * 0.9),
                       static_cast<int>(Panel->height() * 0.9));
        CentreInParent(Center);
    };
    Right->OnResize = [this] { CentreInParent(RightButtons); };
    FitButtons();
}

// A selected value of -1, or any index past the last row, leaves the list with no selection.
void GalleriesPage::ShowList(const std::vector<GalleryListEntry>& galleries, int selected) {
    // Marking the open gallery is no click: the list's owner previews it.
    const QSignalBlocker quiet(Projects);
    Projects->clear();
    // The picture count and the day it was made tell galleries of one name apart.
    for (const auto& gallery : galleries) {
        auto* item = new QTreeWidgetItem(
            Projects, {QString::fromStdString(gallery.Name), QString::fromStdString(gallery.Id),
                       QString::number(gallery.Pictures),
                       QString::fromStdString(GalleryIdMadeText(gallery.Id))});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (selected >= 0 && selected < Projects->topLevelItemCount())
        Projects->setCurrentItem(Projects->topLevelItem(selected));
    else
        Projects->clearSelection();
}

void GalleriesPage::ShowPreview(const std::vector<PreviewEntry>& entries) {
    // Each call replaces the whole preview, so an empty vector empties it.
    PicList->clear();
    for (const auto& entry : entries) {
        auto* item = new QTreeWidgetItem(
            PicList, {QString::fromStdString(entry.Title1), QString::fromStdString(entry.Title2)});
        // An entry with no JPEG data gets a row without an icon.
        if (!entry.Thumb.empty())
            item->setIcon(0, Thumbnail(entry.Thumb));
    }
}

void GalleriesPage::SetButtonsEnabled(bool enabled, const QString& reason) {
    // NewGallery is not in this set, so it stays pressable whatever is passed.
    for (auto* b : {Load, Rename, Delete}) {
        b->setEnabled(enabled);
        ExplainWhenDisabled(b, reason);
    }
}

void GalleriesPage::FitButtons() {
    RightButtons->adjustSize();
    // The column is never narrower than 110. Buttons that measure 120 wide after translation give
    // a 140-wide column, leaving a 10-pixel margin on each side.
    Right->setFixedWidth(std::max(110, RightButtons->width() + 20));
    CentreInParent(RightButtons);
}

void GalleriesPage::HideIdColumn() {
    // Column 1 holds the gallery ID. The column stays in place so ShowList can keep filling it.
    Projects->setColumnHidden(1, true);
}

} // namespace picturon::ui
