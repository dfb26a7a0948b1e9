// Delete, cut, paste, rotate and flip the picture of the selected cell.
#include "CommaText.h"
#include "Editor.h"
#include "ImageError.h"
#include "LosslessTransform.h"
#include "MessageFormat.h"

namespace picturon {

namespace {

TJPEGImage TurnedPicture(const std::string& jpeg, PictureTurn turn) {
    TJPEGImage picture;
    // Only the orientation changes: a JPEG is never encoded again to turn it.
    if (auto turned = TurnJpegLossless(jpeg, turn))
        picture.AdoptBytes(std::move(*turned));
    else
        picture.LoadFromBytes(jpeg); // names what is wrong with the bytes
    return picture;
}

} // namespace

void Editor::DeletePicture(bool confirm) {
    const int number = SelectedNumber();
    if (confirm) {
        std::string title = State_.GalleryIni.ReadString(Section(number), "Title1", "");
        if (title.empty())
            title = Texts_.LangText("Messages", "Picture") + " " + std::to_string(number);
        if (!Ask_.ConfirmDefaultNo(FormatText(
                Texts_.LangText("Messages", "Delete the picture \"%s\" and its texts?"), {title})))
            return;
    }
    State_.GalleryIni.EraseSection(Section(number));
    ClearPictureView();
    if (!State_.GalleryId.empty())
        State_.Store().DeletePicture(State_.GalleryId, number);
    UpdateRunButton();
    Image1Click(SelectedThumb_);
    StoreSettings();
}

void Editor::CutPicture() {
    if (!BigPicture_ || State_.GalleryId.empty())
        return;
    KeepTypedTexts();
    const int number = SelectedNumber();
    const std::string section = Section(number);
    TMegaIni& ini = State_.GalleryIni;
    // The picture moves into the cut store with its texts, and out of the gallery, as one.
    GalleryStore& store = State_.Store();
    TSQLiteTransaction transaction(store.Database());
    const std::vector<std::string> before = ini.Lines();
    try {
        store.CutPicture(
            State_.GalleryId, number,
            {ini.ReadString(section, "Title1", ""), ini.ReadString(section, "Title2", "")},
            {ToCommaText(ini.ReadStrings(section, "Description1")),
             ToCommaText(ini.ReadStrings(section, "Description2"))});
        ini.EraseSection(section);
        ClearPictureView();
        StoreSettings();
        transaction.Commit();
    } catch (...) {
        ini.Lines() = before;
        throw;
    }
    UpdateRunButton();
    Image1Click(SelectedThumb_);
    Buttons_.PastePic = true;
    ShowButtons();
}

void Editor::PastePicture() {
    KeepTypedTexts();
    const auto stored = State_.DatabaseOpen() ? State_.Store().LatestCutPicture() : std::nullopt;
    // Once pasted, the picture can be pasted again until the program ends, as before.
    if (!stored && Cut_.Pic.empty()) {
        RefreshPasteButton();
        return;
    }
    // A picture pasted while no gallery is open starts one, as added files do.
    if (!State_.GalleryIsOpen() && Gallery_)
        Gallery_->NewGallery();
    if (!State_.GalleryIsOpen() || !MayReplace(SelectedNumber()))
        return;
    if (stored)
        Cut_ = *stored;
    {
        // Out of the cut store only together with being in the gallery.
        TSQLiteTransaction transaction(State_.Store().Database());
        AddPicture(std::nullopt, SelectedNumber());
        if (stored)
            State_.Store().DeleteCutPicture(stored->CutId);
        transaction.Commit();
    }
    UpdateRunButton();
    Image1Click(SelectedThumb_);
    RefreshPasteButton();
}

void Editor::RefreshPasteButton() {
    Buttons_.PastePic =
        !Cut_.Pic.empty() || (State_.DatabaseOpen() && State_.Store().CutPictureCount() > 0);
    ShowButtons();
}

void Editor::TransformPicture(const std::string& code) {
    if (code != "RR" && code != "RL" && code != "FH" && code != "FV")
        throw EImageError("Unknown picture operation " + code);
    KeepTypedTexts();
    BusyCursor busy(View_);
    View_.SetProgress(20);
    const PictureTurn turn = code == "RR"   ? PictureTurn::RotateRight
                             : code == "RL" ? PictureTurn::RotateLeft
                             : code == "FH" ? PictureTurn::FlipHorizontal
                                            : PictureTurn::FlipVertical;
    if (!TurnPicture(SelectedNumber(), turn))
        return;
    const int cell = SelectedThumb_;
    LoadPageThumbs();
    Image1Click(cell);
    View_.SetProgress(100);
}

bool Editor::TurnPicture(int number, PictureTurn turn) {
    const auto row = State_.GalleryId.empty()
                         ? std::nullopt
                         : State_.Store().SelectPicture(State_.GalleryId, number);
    if (!row)
        return false;
    View_.SetProgress(40);
    TJPEGImage picture;
    try {
        picture = TurnedPicture(row->Pic, turn);
    } catch (const EImageError& e) {
        throw EImageError("Picture " + std::to_string(number) + " cannot be changed: " + e.what());
    }
    View_.SetProgress(60);
    TJPEGImage thumb;
    thumb.SetQuality(100);
    FitJpeg(picture, thumb, ThumbSize, ThumbSize);
    View_.SetProgress(80);
    StorePictureBlobs(picture, thumb, number);
    return true;
}

} // namespace picturon
