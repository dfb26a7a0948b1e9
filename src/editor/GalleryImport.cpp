/*
 * Imports a gallery data file as a new gallery in two stages. Prepare reads the whole file and
 * rejects it if it holds NUL bytes or has no gallery section. It then takes each numbered picture
 * out of the INI text and passes it to an ordered worker pool that makes its thumbnail, removing
 * the picture keys from the settings as it goes. Store writes the gallery, its pictures and the
 * remaining settings in one database transaction, makes the result the open gallery, and reports
 * skipped pictures and settings that are out of range. Run saves the open gallery, then calls
 * Prepare and Store on the calling thread.
 */
#include "GalleryImport.h"

#include "AsciiText.h"
#include "Errors.h"
#include "FileIO.h"
#include "FileNames.h"
#include "Fit.h"
#include "GalleryId.h"
#include "ImageError.h"
#include "OrderedWork.h"
#include "TextEncoding.h"

#include <algorithm>

namespace picturon {

namespace {

// A gallery data file names at least one of the sections the program writes into one.
bool HasGallerySection(const TMegaIni& document) {
    // Only a bracketed line of at least three characters counts as a section header; the brackets
    // are stripped and the name is lowercased before it is compared.
    for (const std::string& line : document.Lines()) {
        if (line.size() < 3 || line.front() != '[' || line.back() != ']')
            continue;
        const std::string name = ToLowerAscii(line.substr(1, line.size() - 2));
        if (name == "general" || name == "gallery")
            return true;
        // A picture section is "pic" followed only by digits: "[Pic12]" matches, while
        // "[Pictures]" and a bare "[Pic]" do not.
        if (name.size() > 3 && name.starts_with("pic") &&
            name.find_first_not_of("0123456789", 3) == std::string::npos)
            return true;
    }
    return false;
}

} // namespace

void GalleryImport::Run(const std::filesystem::path& file) {
    SaveOpenGallery();
    BusyCursor busy(S_.View);
    // Prepare gets no cancel callback, so it cannot return empty, and the dereference below holds.
    auto prepared =
        Prepare(file, Workers, nullptr, [this](int number) { S_.View.SetImportProgress(number); });
    Store(std::move(*prepared));
}

void GalleryImport::SaveOpenGallery() {
    if (!S_.State.GalleryId.empty())
        S_.Gallery.SaveGallerySettings();
}

std::optional<GalleryImport::Prepared>
GalleryImport::Prepare(const std::filesystem::path& file, int workers,
                       const std::function<bool()>& cancelled,
                       const std::function<void(int number)>& progress) {
    // Read and check first: a file that cannot be read, or is no gallery data file,
    // changes nothing.
    const std::string bytes = ReadWholeFile(file);
    const std::string name = file.string();
    const std::string notGalleryData = "\"" + name + "\" is not a gallery data file: ";
    // The NUL check runs before any parsing, so a binary file is rejected with its own message and
    // nothing is built.
    if (bytes.find('\0') != std::string::npos)
        throw Error(notGalleryData + "it holds NUL bytes, so it is damaged or of another kind.");
    Prepared prepared;
    prepared.File = file;
    TMegaIni& document = prepared.Document;
    document.LoadFromStream(TextFromLegacyFile(bytes));
    if (!HasGallerySection(document))
        throw Error(notGalleryData + "it has no [General], [Gallery] or picture section.");

    if (progress)
        progress(0);
    // Every picture is made ready before anything is stored, so the gallery arrives
    // whole or not at all. Thumbnails are made on the workers, in number order.
    struct Source {
        int Number = 0;
        TJPEGImage Picture;
    };
    using Made = std::pair<Prepared::Picture, std::string>; // the picture, or a problem
    // A picture that fails to encode comes back with empty bytes and its message, so one bad
    // picture does not stop the others.
    OrderedWork<Source, Made> work(WorkerCount(workers), [](Source& source) -> Made {
        try {
            TJPEGImage thumb;
            thumb.SetQuality(100);
            FitJpeg(source.Picture, thumb, Editor::ThumbSize, Editor::ThumbSize);
            return {{source.Number, source.Picture.SaveToBytes(), thumb.SaveToBytes()}, ""};
        } catch (const EImageError& e) {
            return {{source.Number, "", ""}, e.what()};
        }
    });
    // take collects the next result in submission order, reports its number as progress, and files
    // it under Pictures or Skipped.
    const auto take = [&] {
        Made made = work.Take();
        if (progress)
            progress(made.first.Number);
        if (made.second.empty())
            prepared.Pictures.push_back(std::move(made.first));
        else
            prepared.Skipped.emplace_back(made.first.Number, std::move(made.second));
    };
    // At most workers + 1 sources are pending at once, which bounds memory: with 4 workers, a
    // sixth picture waits until one result is taken.
    const std::size_t ahead = static_cast<std::size_t>(work.Workers()) + 1;
    for (int number = 1; number <= Editor::MaxPictures; ++number) {
        if (cancelled && cancelled())
            return std::nullopt;
        const std::string section = "Pic" + std::to_string(number);
        Source source{number, {}};
        source.Picture.SetQuality(100);
        try {
            // A section with no picture makes ReadJPEG return false, and that number is skipped
            // without a message.
            if (document.ReadJPEG(section, "Pic", source.Picture)) {
                while (work.Pending() >= ahead)
                    take();
                work.Submit(std::move(source));
            }
        } catch (const EImageError& e) {
            // A picture whose data cannot be read is skipped here, while a failed encode is
            // skipped in take, so Skipped can fall out of number order until it is sorted below.
            prepared.Skipped.emplace_back(number, e.what());
        }
        // Every copy goes: a damaged file may repeat a key, and a picture's text left in
        // the settings would weigh on every later save of the gallery.
        for (const char* key : {"Thumb", "Pic"})
            for (auto lines = document.Lines().size() + 1; lines != document.Lines().size();) {
                lines = document.Lines().size();
                document.DeleteKey(section, key);
            }
        // While results are pending, take reports the progress instead, so the reported number
        // never runs ahead of the collected pictures.
        if (progress && work.Pending() == 0)
            progress(number);
    }
    while (work.Pending() > 0)
        take();
    std::sort(prepared.Skipped.begin(), prepared.Skipped.end());
    // Pictures arrive in number order, so the last one holds the highest number. The page count is
    // the larger of the file's General LastPage and the pages needed for that number (rounded up),
    // kept within 1 and Editor::Pages.
    const int highest = prepared.Pictures.empty() ? 0 : prepared.Pictures.back().Number;
    prepared.Pages = std::clamp(std::max(document.ReadInteger("General", "LastPage", 1),
                                         (highest + Editor::Cells - 1) / Editor::Cells),
                                1, Editor::Pages);
    // The count is written under Gallery, not General, where it was read.
    document.WriteInteger("Gallery", "LastPage", prepared.Pages);
    // MaxPictures as the final progress value marks the end, whatever the highest picture number
    // was.
    if (progress)
        progress(Editor::MaxPictures);
    return prepared;
}

void GalleryImport::Store(Prepared prepared) {
    const std::filesystem::path& file = prepared.File;
    const std::string name = FileNameNoExt(file.string());
    // The new gallery's id is built from the current local time.
    const std::string id = GalleryIdFromTime(ToLocalDateTime(S_.Time.Now()), S_.DecimalSeparator);
    // The settings are serialized before the document's lines are moved into the app state below.
    const std::string settings = prepared.Document.SaveToString();
    GalleryStore& store = S_.State.Store();
    // The app state is changed only after Commit, so a failed insert leaves the open gallery as it
    // was.
    TSQLiteTransaction transaction(store.Database());
    store.InsertGallery(id, name);
    for (const auto& picture : prepared.Pictures)
        store.StorePictureRow(id, picture.Number, picture.Pic, picture.Thumb);
    store.StoreGallerySettings(id, settings);
    transaction.Commit();

    S_.State.GalleryIni.Lines() = std::move(prepared.Document.Lines());
    S_.State.StoredSettings = settings;
    S_.State.GalleryId = id;
    S_.State.GalleryName = name;
    S_.Pages.SetPageOffset(0);
    S_.Pages.ShowPages(prepared.Pages);
    S_.Pages.LoadPageThumbs();
    S_.Pages.UpdateRunButton();
    S_.View.ShowEditorPage(name);
    std::string skipped;
    // One line per skipped picture, in number order after the sort in Prepare.
    for (const auto& [number, problem] : prepared.Skipped) {
        skipped += '\n';
        skipped += S_.Texts.LangText("Messages", "Picture");
        skipped += ' ' + std::to_string(number) + ": " + problem;
    }
    if (!skipped.empty())
        S_.Ask.Inform(S_.Texts.LangText("Messages", "Some pictures could not be imported from") +
                          " \"" + file.string() + "\":" + skipped,
                      "");
    // Kept as the file holds them, so nothing is lost; the gallery is made only once they fit.
    std::string outOfRange;
    // The check runs only when a SettingProblems function was handed in.
    if (S_.SettingProblems)
        for (const std::string& problem : S_.SettingProblems(S_.State.GalleryIni))
            outOfRange.append("\n").append(S_.Texts.TranslateMessage(problem));
    if (!outOfRange.empty())
        S_.Ask.Inform(S_.Texts.LangText("Messages",
                                        "Some settings of the imported gallery are outside their "
                                        "range. Change them in the gallery's settings before you "
                                        "create the gallery:") +
                          outOfRange,
                      "");
}

} // namespace picturon
