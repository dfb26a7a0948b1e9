/*
 * Builds, for each editor button, the text that tells why it is unavailable, from what the editor
 * reports about the gallery, the selected cell and the pages. Without an open gallery every button
 * gets the same text; otherwise each gets a fixed text or one chosen by the situation.
 */
#include "DisabledReasons.h"

namespace picturon {

namespace {

std::string& Of(DisabledReasons& reasons, EditorButton button) {
    // The enum value indexes the array, and Count sizes it.
    return reasons[static_cast<std::size_t>(button)];
}

} // namespace

DisabledReasons WhyDisabled(const EditorSituation& s) {
    DisabledReasons reasons;
    const std::string noGallery =
        "Open a gallery on the Galleries page or make a new one there first.";
    if (!s.GalleryOpen) {
        reasons.fill(noGallery);
        return reasons;
    }
    // A cell holding a damaged picture gets the replace-or-delete text instead of the click text.
    const std::string needsPicture = s.CellHasPicture
                                         ? "This picture cannot be shown; add a picture in its "
                                           "place or delete it."
                                         : "Click a cell that holds a picture first.";
    for (EditorButton button : {EditorButton::CutPic, EditorButton::Rotate, EditorButton::Flip})
        Of(reasons, button) = needsPicture;
    Of(reasons, EditorButton::DelPic) = "Click a cell that holds a picture first.";
    Of(reasons, EditorButton::PastePic) =
        "Cut a picture first; it can then be pasted into the cell you click.";
    Of(reasons, EditorButton::RunGallery) = noGallery;
    Of(reasons, EditorButton::AddPage) = "A gallery has at most six pages.";
    Of(reasons, EditorButton::RemovePage) =
        s.VisiblePages <= 1
            ? "A gallery keeps its first page."
            : "Only the last page can be removed: show it with its page button first.";
    Of(reasons, EditorButton::SavePicAttr) =
        s.PictureShown ? "Type a title for the picture first." : needsPicture;
    return reasons;
}

} // namespace picturon
