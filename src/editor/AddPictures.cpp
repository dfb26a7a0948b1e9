// Adding picture files, from the open dialog or dropped on the window, and storing a
// picture with its thumbnail.
#include "CommaText.h"
#include "Editor.h"
#include "Errors.h"
#include "FileNames.h"
#include "ImageError.h"
#include "MessageFormat.h"
#include "PictureFile.h"

#include <algorithm>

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

// A title made from a file's name: characters that would break a line become blanks.
std::string TitleFromFileName(const std::filesystem::path& file) {
    std::string title = FileNameNoExt(file.string());
    for (char& c : title)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return title;
}

} // namespace

void Editor::OpenPictureFiles(const std::vector<std::filesystem::path>& files) {
    KeepTypedTexts();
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
    KeepTypedTexts();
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
    // One file may replace the picture at the cell, after a question; several go into
    // the empty cells from there on, never over a picture.
    if (files.size() == 1 && !MayReplace(start))
        return;
    int next = start;
    int noRoom = 0;
    const std::string skipped = AddEach(files, [&](std::size_t) {
        if (files.size() > 1)
            while (next <= MaxPictures && State_.Store().PictureNumberTaken(State_.GalleryId, next))
                ++next;
        if (next > MaxPictures) {
            ++noRoom;
            return -1;
        }
        return next++;
    });
    // The page count the batch asks for, but never fewer pages than hold pictures.
    const int highest = State_.Store().HighestPictureNumber(State_.GalleryId);
    ShowPages(std::max((static_cast<int>(files.size()) + start) / Cells + 1,
                       (highest + Cells - 1) / Cells));
    State_.GalleryIni.WriteInteger("Gallery", "LastPage", VisiblePages_);
    View_.ShowLanguage1Tab();
    Image1Click(SelectedThumb_);
    Buttons_.RunGallery = highest > 0;
    ShowButtons();
    StoreSettings();
    std::string problems = skipped;
    if (noRoom > 0)
        problems += "\n" + FormatText(Texts_.LangText("Messages", "%d files found no empty place: "
                                                                  "a gallery holds 72 pictures."),
                                      {std::to_string(noRoom)});
    TellSkipped(problems);
}

void Editor::AppendPictureFiles(const std::vector<std::filesystem::path>& files) {
    const std::string skipped = AddEach(files, [](std::size_t) { return 0; });
    RefreshPageButtons();
    TellSkipped(skipped);
}

std::string Editor::AddEach(const std::vector<std::filesystem::path>& files,
                            const std::function<int(std::size_t index)>& numberOf) {
    std::string skipped;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int number = numberOf(i);
        if (number < 0)
            continue;
        // A file that cannot be read is named at the end; the rest of the batch goes on.
        try {
            AddPicture(files[i], number);
        } catch (const EImageError& e) {
            (skipped += '\n') += e.what();
        }
    }
    return skipped;
}

void Editor::TellSkipped(const std::string& skipped) {
    if (!skipped.empty())
        Ask_.Inform(Texts_.LangText("Messages", "These files could not be added:") + skipped, "");
}

Editor::NewPicture Editor::PictureFromFile(const std::filesystem::path& file) const {
    NewPicture added;
    TPicture decoded = DecodePictureFile(file);
    switch (decoded.Type) {
    case TPicture::Kind::Jpeg:
        added.Picture = decoded.Jpeg.WithQuality(TJPEGImage::DefaultQuality);
        break;
    case TPicture::Kind::Bitmap:
        added.Picture.Assign(std::move(decoded.Raster));
        break;
    case TPicture::Kind::Gif:
    case TPicture::Kind::Png: {
        Bitmap bitmap;
        PictureToBitmap24(decoded, bitmap);
        added.Picture.Assign(std::move(bitmap));
        break;
    }
    }
    try {
        FitJpeg(added.Picture, added.Thumb, ThumbSize, ThumbSize);
    } catch (const EImageError& e) {
        throw EImageError(PictureErrorText(file, e.what()));
    }
    // The descriptions shown stay (a batch shares them); the titles are the file's name.
    added.Texts = StorableTexts(View_.FieldTexts());
    added.Texts.Title1 = added.Texts.Title2 = TitleFromFileName(file);
    return added;
}

Editor::NewPicture Editor::PictureFromCut() const {
    NewPicture added;
    added.Picture.LoadFromBytes(Cut_.Pic);
    FitJpeg(added.Picture, added.Thumb, ThumbSize, ThumbSize);
    added.Texts.Title1 = Cut_.Title[0];
    added.Texts.Title2 = Cut_.Title[1];
    added.Texts.Description1 = FromCommaText(Cut_.Description[0]);
    added.Texts.Description2 = FromCommaText(Cut_.Description[1]);
    return added;
}

bool Editor::MayReplace(int number) {
    if (State_.GalleryId.empty() || !State_.Store().PictureNumberTaken(State_.GalleryId, number))
        return true;
    std::string title = State_.GalleryIni.ReadString(Section(number), "Title1", "");
    if (title.empty())
        title = Texts_.LangText("Messages", "Picture") + " " + std::to_string(number);
    return Ask_.ConfirmDefaultNo(
        FormatText(Texts_.LangText("Messages", "Replace \"%s\"?"), {title}));
}

int Editor::AddPicture(const std::optional<std::filesystem::path>& file, int number) {
    BusyCursor busy(View_);
    View_.SetProgress(20);
    const NewPicture added = file ? PictureFromFile(*file) : PictureFromCut();
    const Bitmap fitted = BigViewImage(added.Picture);
    View_.ShowBigPicture(&fitted);
    View_.SetProgress(40);
    View_.ShowCellThumb(SelectedThumb_, added.Thumb.Raster());
    FieldsPicture_ = 0; // the fields show the new picture's texts, stored with it
    View_.SetFieldTexts(added.Texts);
    View_.SetProgress(60);
    number = StoreNewPicture(added, number);
    FieldsPicture_ = number;
    View_.SetProgress(100);
    if (PictureAdded && file)
        PictureAdded(number, *file);
    return number;
}

int Editor::StoreNewPicture(const NewPicture& added, int number) {
    GalleryStore& store = State_.Store();
    // The picture, its texts and the page count are stored together or not at all, and a
    // number chosen here cannot be taken by another program before the picture is in.
    TSQLiteTransaction transaction(store.Database());
    if (number == 0) {
        number = store.HighestPictureNumber(State_.GalleryId) + 1;
        if (number > MaxPictures)
            throw Error("The gallery \"" + State_.GalleryName + "\" is full: it holds " +
                        std::to_string(MaxPictures) + " pictures.");
    }
    const std::vector<std::string> before = State_.GalleryIni.Lines();
    try {
        const std::string section = Section(number);
        State_.GalleryIni.WriteString(section, "Title1", added.Texts.Title1);
        State_.GalleryIni.WriteString(section, "Title2", added.Texts.Title2);
        State_.GalleryIni.WriteStrings(section, "Description1", added.Texts.Description1);
        State_.GalleryIni.WriteStrings(section, "Description2", added.Texts.Description2);
        store.StorePictureRow(State_.GalleryId, number, added.Picture.SaveToBytes(),
                              added.Thumb.SaveToBytes());
        View_.SetProgress(80);
        StoreSettings();
        transaction.Commit();
    } catch (...) {
        State_.GalleryIni.Lines() = before;
        throw;
    }
    return number;
}

void Editor::StorePictureBlobs(const TJPEGImage& picture, const TJPEGImage& thumb, int number) {
    State_.Store().StorePictureBlobs(State_.GalleryId, number, picture.SaveToBytes(),
                                     thumb.SaveToBytes());
}

} // namespace picturon
