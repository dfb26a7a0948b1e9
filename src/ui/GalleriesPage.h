#pragma once

#include "GalleriesView.h"
#include "Panels.h"
#include "WidgetTranslation.h"

class QPushButton;
class QTreeWidget;

namespace picturon::ui {

// The galleries page: the list of galleries, the preview of the selected one and the
// buttons New, Load, Rename and Delete.
class GalleriesPage {
public:
    GalleriesPage(QWidget* parent, ControlRegistry& controls);

    void ShowList(const std::vector<GalleryListEntry>& galleries, int selected);
    void ShowPreview(const std::vector<PreviewEntry>& entries);
    // Load, Rename and Delete; reason says why they cannot be pressed while they cannot.
    void SetButtonsEnabled(bool enabled, const QString& reason = {});
    void HideIdColumn();
    // The buttons' column as wide as their captions in the language in use.
    void FitButtons();

    GradientPanel* Panel;
    QWidget* Center;
    QTreeWidget* Projects;
    QTreeWidget* PicList;
    ResizingPanel* Right;
    QWidget* RightButtons;
    QPushButton* NewGallery;
    QPushButton* Load;
    QPushButton* Rename;
    QPushButton* Delete;
};

} // namespace picturon::ui
