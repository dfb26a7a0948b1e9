#pragma once

#include <array>
#include <string>

namespace picturon {

// The editor's buttons that can be unavailable, in the order of DisabledReasons' texts.
enum class EditorButton {
    DelPic,
    CutPic,
    Rotate,
    Flip,
    PastePic,
    RunGallery,
    AddPage,
    RemovePage,
    SavePicAttr,
    Count
};

// What the editor knows when it decides its buttons.
struct EditorSituation {
    bool GalleryOpen = false;
    bool CellHasPicture = false; // the selected cell holds a picture, shown or damaged
    bool PictureShown = false;   // ... and it can be shown
    int VisiblePages = 1;
    int ShownPage = 1;
};

using DisabledReasons = std::array<std::string, static_cast<std::size_t>(EditorButton::Count)>;

// Why each button cannot be pressed in this situation and what makes it pressable, in
// English as the messages of the translation scripts are keyed; shown only while the
// button is unavailable.
DisabledReasons WhyDisabled(const EditorSituation& situation);

} // namespace picturon
