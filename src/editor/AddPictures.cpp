// Adding picture files, from the open dialog or dropped on the window, and storing a
// picture with its thumbnail.
#include "CommaText.h"
#include "Editor.h"
#include "Errors.h"
#include "FileNames.h"
#include "ImageError.h"
#include "MessageFormat.h"
#include "PictureFile.h"
#include "PreparedPicture.h"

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

std::vector<std::filesystem::path>
Editor::FilesToOpen(const std::vector<std::filesystem::path>& files) {
    KeepTypedTexts();
    std::vector<std::filesystem::path> others;
    auto pictures = Pictures(files, &others);
    if (!others.empty()) {
        std::string names;
        for (const auto& file : others)
            (names += '\n') += file.string();
        Ask_.Inform(Texts_.LangText("Messages", "These files are no pictures Picturon can read:") +
                        names,
                    "");
    }
    return pictures;
}

std::vector<std::filesystem::path>
Editor::FilesDropped(const std::vector<std::filesystem::path>& files) {
    KeepTypedTexts();
    std::vector<std::filesystem::path> taken;
    for (const auto& file : Pictures(files, nullptr)) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error))
            taken.push_back(file);
    }
    return taken;
}

void Editor::OpenPictureFiles(const std::vector<std::filesystem::path>& files) {
    const auto pictures = FilesToOpen(files);
    AddNow(pictures, false, pictures.size() > 1);
}

void Editor::DropFiles(const std::vector<std::filesystem::path>& files) {
    // Nothing usable dropped: nothing changes (not even the page count).
    const auto taken = FilesDropped(files);
    AddNow(taken, false, taken.size() > 1);
}

void Editor::AddPictureFiles(const std::vector<std::filesystem::path>& files) {
    AddNow(files, false, false);
}

void Editor::AppendPictureFiles(const std::vector<std::filesystem::path>& files) {
    AddNow(files, true, false);
}

void Editor::AddNow(const std::vector<std::filesystem::path>& files, bool append, bool reloadPage) {
    if (files.empty())
        return;
    if (auto batch = BeginAdd(files, append, reloadPage)) {
        BusyCursor busy(View_);
        PreparePictureFiles(
            files, View_.BigViewSize(), Workers_, nullptr,
            [&](PreparedPicture&& picture) { AddPrepared(*batch, std::move(picture)); });
        FinishAdd(*batch);
    }
}

std::optional<Editor::AddBatch> Editor::BeginAdd(const std::vector<std::filesystem::path>& files,
                                                 bool append, bool reloadPage) {
    AddBatch batch;
    batch.Files = files;
    batch.Append = append;
    batch.ReloadPage = reloadPage;
    if (append)
        return batch;
    if (!State_.GalleryIsOpen() && Gallery_)
        Gallery_->NewGallery();
    if (!State_.GalleryIsOpen())
        return std::nullopt;
    batch.Start = batch.Next = SelectedThumb_ + PageOffset_;
    // One file may replace the picture at the cell, after a question; several go into
    // the empty cells from there on, never over a picture.
    if (files.size() == 1 && !MayReplace(batch.Start))
        return std::nullopt;
    return batch;
}

void Editor::AddPrepared(AddBatch& batch, PreparedPicture&& picture) {
    int number = 0;
    if (!batch.Append) {
        if (batch.Files.size() > 1)
            while (batch.Next <= MaxPictures &&
                   State_.Store().PictureNumberTaken(State_.GalleryId, batch.Next))
                ++batch.Next;
        if (batch.Next > MaxPictures) {
            ++batch.NoRoom;
            return;
        }
        number = batch.Next++;
    }
    // A file that cannot be read is named at the end (its place stays as it was); the
    // rest of the batch goes on.
    if (!picture.Problem.empty()) {
        (batch.Skipped += '\n') += picture.Problem;
        return;
    }
    NewPicture added;
    added.Pic = std::move(picture.Pic);
    added.Thumb = std::move(picture.Thumb);
    added.ThumbView = std::move(picture.ThumbView);
    added.BigView = std::move(picture.BigView);
    // The descriptions shown stay (a batch shares them); the titles are the file's name.
    added.Texts = StorableTexts(View_.FieldTexts());
    added.Texts.Title1 = added.Texts.Title2 = TitleFromFileName(picture.File);
    number = StoreAndShow(added, number);
    ++batch.Stored;
    // The big view shown at the end: the selected cell's, or cell 1's when the page is
    // loaded again.
    if (number == (batch.ReloadPage ? PageOffset_ + 1 : SelectedNumber()))
        batch.SelectedView.emplace(number, std::move(added.BigView));
    if (PictureAdded)
        PictureAdded(number, picture.File);
}

void Editor::FinishAdd(AddBatch& batch) {
    if (batch.Append) {
        RefreshPageButtons();
        TellSkipped(batch.Skipped);
        return;
    }
    // The page count the batch asks for, but never fewer pages than hold pictures.
    const int highest = State_.Store().HighestPictureNumber(State_.GalleryId);
    ShowPages(std::max((static_cast<int>(batch.Files.size()) + batch.Start) / Cells + 1,
                       (highest + Cells - 1) / Cells));
    State_.GalleryIni.WriteInteger("Gallery", "LastPage", VisiblePages_);
    View_.ShowLanguage1Tab();
    AddedView_ = std::move(batch.SelectedView);
    if (batch.ReloadPage)
        LoadPageThumbs(); // selects cell 1
    else
        Image1Click(SelectedThumb_);
    AddedView_.reset();
    Buttons_.RunGallery = true;
    ShowButtons();
    StoreSettings();
    std::string problems = batch.Skipped;
    if (batch.NoRoom > 0) {
        problems += '\n';
        problems += FormatText(Texts_.LangText("Messages", "%d files found no empty place: "
                                                           "a gallery holds 72 pictures."),
                               {std::to_string(batch.NoRoom)});
    }
    TellSkipped(problems);
}

void Editor::TellSkipped(const std::string& skipped) {
    if (skipped.empty())
        return;
    // One reason a line, each in the language of the window.
    std::string reasons;
    for (std::size_t start = 0; start < skipped.size();) {
        std::size_t end = skipped.find('\n', start);
        if (end == std::string::npos)
            end = skipped.size();
        if (end > start)
            (reasons += '\n') += Texts_.TranslateMessage(skipped.substr(start, end - start));
        start = end + 1;
    }
    Ask_.Inform(Texts_.LangText("Messages", "These files could not be added:") + reasons, "");
}

Editor::NewPicture Editor::PictureFromCut() const {
    NewPicture added;
    TJPEGImage picture;
    picture.LoadFromBytes(Cut_.Pic);
    TJPEGImage thumb;
    FitJpeg(picture, thumb, ThumbSize, ThumbSize);
    added.Pic = std::make_shared<const std::string>(Cut_.Pic);
    added.Thumb = thumb.SaveToBytes();
    added.ThumbView = *thumb.Raster();
    added.BigView = BigViewImage(picture);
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
    NewPicture added;
    if (file) {
        PreparedPicture prepared = PreparePictureFile(*file, View_.BigViewSize());
        if (!prepared.Problem.empty())
            throw EImageError(prepared.Problem);
        added = {std::move(prepared.Pic), std::move(prepared.Thumb), std::move(prepared.ThumbView),
                 std::move(prepared.BigView), StorableTexts(View_.FieldTexts())};
        added.Texts.Title1 = added.Texts.Title2 = TitleFromFileName(*file);
    } else {
        added = PictureFromCut();
    }
    number = StoreAndShow(added, number);
    if (PictureAdded && file)
        PictureAdded(number, *file);
    return number;
}

int Editor::StoreAndShow(NewPicture& added, int number) {
    View_.SetProgress(20);
    View_.ShowBigPicture(&added.BigView);
    View_.SetProgress(40);
    FieldsPicture_ = 0; // the fields show the new picture's texts, stored with it
    View_.SetFieldTexts(added.Texts);
    View_.SetProgress(60);
    number = StoreNewPicture(added, number);
    FieldsPicture_ = number;
    // The thumbnail appears in its own cell when that is on the page shown.
    if (const int cell = number - PageOffset_; cell >= 1 && cell <= Cells) {
        View_.ShowCellPicture(cell, added.ThumbView, StoredPicture(number, added.Thumb));
        CellShowsPicture_[cell] = true;
    }
    View_.SetProgress(100);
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
        store.StorePictureRow(State_.GalleryId, number, *added.Pic, added.Thumb);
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
