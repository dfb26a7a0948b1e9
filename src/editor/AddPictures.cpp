// Adding picture files, from the open dialog or dropped on the window, and storing a
// picture with its thumbnail.
#include "CommaText.h"
#include "Editor.h"
#include "FileNames.h"
#include "ImageError.h"
#include "PictureFile.h"

namespace picturon {

namespace {

std::vector<std::filesystem::path> Pictures(const std::vector<std::filesystem::path>& files,
                                            std::vector<std::filesystem::path>* others) {
    std::vector<std::filesystem::path> pictures;
    for (const auto& file : files) {
        if (IsSupportedPictureFile(file))
            pictures.push_back(file);
        else if (others)
            others->push_back(file);
    }
    return pictures;
}

} // namespace

void Editor::OpenPictureFiles(const std::vector<std::filesystem::path>& files) {
    if (SavePictureTexts())
        StoreSettings();
    std::vector<std::filesystem::path> others;
    const auto pictures = Pictures(files, &others);
    if (!others.empty()) {
        std::string names;
        for (const auto& file : others)
            (names += '\n') += file.string();
        Ask_.Inform(Texts_.LangText("Messages", "These files are no pictures Picturon can read:") +
                        names,
                    "");
    }
    if (pictures.empty())
        return;
    AddPictureFiles(pictures);
    if (pictures.size() > 1)
        LoadPageThumbs();
}

void Editor::DropFiles(const std::vector<std::filesystem::path>& files) {
    if (SavePictureTexts())
        StoreSettings();
    std::vector<std::filesystem::path> taken;
    for (const auto& file : Pictures(files, nullptr)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            taken.push_back(file);
    }
    // Nothing usable dropped: nothing changes (not even the page count).
    if (taken.empty())
        return;
    AddPictureFiles(taken);
    if (taken.size() > 1)
        LoadPageThumbs();
}

void Editor::AddPictureFiles(const std::vector<std::filesystem::path>& files) {
    if (!State_.GalleryIsOpen() && Gallery_)
        Gallery_->NewGallery();
    if (!State_.GalleryIsOpen())
        return;
    const int start = SelectedThumb_ + PageOffset_;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int number = start + static_cast<int>(i);
        if (number <= MaxPictures)
            AddPicture(files[i], number);
    }
    State_.GalleryIni.WriteInteger("Gallery", "LastPage",
                                   (static_cast<int>(files.size()) + start) / Cells + 1);
    RefreshPageButtons();
    View_.ShowLanguage1Tab();
    Image1Click(SelectedThumb_);
    Buttons_.RunGallery = true;
    ShowButtons();
    StoreSettings();
}

void Editor::AddPicture(const std::optional<std::filesystem::path>& file, int number) {
    BusyCursor busy(View_);
    View_.SetProgress(20);
    TJPEGImage picture;
    TJPEGImage thumb;
    PictureTexts texts = View_.FieldTexts();
    if (file) {
        TPicture decoded = DecodePictureFile(*file);
        switch (decoded.Type) {
        case TPicture::Kind::Jpeg:
            picture = decoded.Jpeg.WithQuality(TJPEGImage::DefaultQuality);
            break;
        case TPicture::Kind::Bitmap:
            picture.Assign(std::move(decoded.Raster));
            break;
        case TPicture::Kind::Gif:
        case TPicture::Kind::Png: {
            Bitmap bitmap;
            PictureToBitmap24(decoded, bitmap);
            picture.Assign(std::move(bitmap));
            break;
        }
        }
        texts.Title1 = texts.Title2 = FileNameNoExt(file->string());
    } else {
        picture = PicCopy_.Picture;
        texts.Title1 = PicCopy_.Title[0];
        texts.Title2 = PicCopy_.Title[1];
        texts.Description1 = FromCommaText(PicCopy_.Description[0]);
        texts.Description2 = FromCommaText(PicCopy_.Description[1]);
    }
    try {
        FitJpeg(picture, thumb, ThumbSize, ThumbSize);
    } catch (const EImageError& e) {
        throw EImageError(file ? PictureErrorText(*file, e.what()) : std::string(e.what()));
    }
    const Bitmap fitted = BigViewImage(picture);
    View_.ShowBigPicture(&fitted);
    View_.SetProgress(40);
    View_.ShowCellThumb(SelectedThumb_, thumb.Raster());
    View_.SetFieldTexts(texts);

    const std::string section = Section(number);
    State_.GalleryIni.WriteString(section, "Title1", texts.Title1);
    State_.GalleryIni.WriteString(section, "Title2", texts.Title2);
    State_.GalleryIni.WriteStrings(section, "Description1", texts.Description1);
    State_.GalleryIni.WriteStrings(section, "Description2", texts.Description2);
    View_.SetProgress(60);
    if (!State_.Store().PictureNumberTaken(State_.GalleryId, number))
        State_.Store().InsertPictureRow(State_.GalleryId, number);
    View_.SetProgress(80);
    StorePictureBlobs(picture, thumb, number);
    View_.SetProgress(100);
}

void Editor::StorePictureBlobs(const TJPEGImage& picture, const TJPEGImage& thumb, int number) {
    State_.Store().StorePicture(State_.GalleryId, number, picture.SaveToBytes());
    State_.Store().StoreThumb(State_.GalleryId, number, thumb.SaveToBytes());
}

} // namespace picturon
