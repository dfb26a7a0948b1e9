// Delete, cut, paste, rotate and flip the picture of the selected cell.
#include "CommaText.h"
#include "Editor.h"
#include "ImageError.h"
#include "Transform.h"

namespace picturon {

void Editor::DeletePicture(bool confirm) {
    if (confirm && !Ask_.Confirm(Texts_.LangText("Messages", "Are you sure?")))
        return;
    const int number = SelectedNumber();
    State_.GalleryIni.EraseSection(Section(number));
    ClearPictureView();
    if (!State_.GalleryId.empty())
        State_.Store().DeletePicture(State_.GalleryId, number);
    UpdateRunButton();
    Image1Click(SelectedThumb_);
    StoreSettings();
}

void Editor::CutPicture() {
    if (!BigPicture_)
        return;
    const PictureTexts texts = StorableTexts(View_.FieldTexts());
    PicCopy_.Picture = *BigPicture_;
    PicCopy_.Title = {texts.Title1, texts.Title2};
    PicCopy_.Description = {ToCommaText(texts.Description1), ToCommaText(texts.Description2)};
    PicCopy_.Filled = true;
    DeletePicture(false);
    Buttons_.PastePic = true;
    ShowButtons();
}

void Editor::PastePicture() {
    if (!PicCopy_.Filled)
        return;
    // A picture pasted while no gallery is open starts one, as added files do.
    if (!State_.GalleryIsOpen() && Gallery_)
        Gallery_->NewGallery();
    if (!State_.GalleryIsOpen())
        return;
    AddPicture(std::nullopt, SelectedNumber());
    SavePictureTexts();
    UpdateRunButton();
    Image1Click(SelectedThumb_);
    StoreSettings();
}

void Editor::TransformPicture(const std::string& code) {
    if (code != "RR" && code != "RL" && code != "FH" && code != "FV")
        throw EImageError("Unknown picture operation " + code);
    BusyCursor busy(View_);
    View_.SetProgress(20);
    const int number = SelectedNumber();
    const auto row = State_.GalleryId.empty()
                         ? std::nullopt
                         : State_.Store().SelectPicture(State_.GalleryId, number);
    if (!row)
        return;
    Bitmap source;
    try {
        TJPEGImage stored;
        stored.SetQuality(100);
        stored.LoadFromBytes(row->Pic);
        source = stored.ToBitmap();
    } catch (const EImageError& e) {
        throw EImageError("Picture " + std::to_string(number) + " cannot be changed: " + e.what());
    }
    Bitmap dest;
    View_.SetProgress(40);
    if (code == "RR")
        RotateBitmap90(source, dest, true);
    else if (code == "RL")
        RotateBitmap90(source, dest, false);
    else if (code == "FH")
        FlipHorizontal(source, dest);
    else
        FlipVertical(source, dest);
    View_.SetProgress(60);
    TJPEGImage picture;
    picture.SetQuality(100);
    picture.Assign(std::move(dest));
    TJPEGImage thumb;
    thumb.SetQuality(100);
    View_.SetProgress(80);
    FitJpeg(picture, thumb, ThumbSize, ThumbSize);
    StorePictureBlobs(picture, thumb, number);
    const int cell = SelectedThumb_;
    LoadPageThumbs();
    Image1Click(cell);
    View_.SetProgress(100);
}

} // namespace picturon
