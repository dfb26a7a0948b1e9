#include "GalleryImport.h"

#include "AsciiText.h"
#include "Errors.h"
#include "FileIO.h"
#include "FileNames.h"
#include "Fit.h"
#include "GalleryId.h"
#include "ImageError.h"
#include "TextEncoding.h"

#include <algorithm>

namespace picturon {

namespace {

// A gallery data file names at least one of the sections the program writes into one.
bool HasGallerySection(const TMegaIni& document) {
    for (const std::string& line : document.Lines()) {
        if (line.size() < 3 || line.front() != '[' || line.back() != ']')
            continue;
        const std::string name = ToLowerAscii(line.substr(1, line.size() - 2));
        if (name == "general" || name == "gallery")
            return true;
        if (name.size() > 3 && name.starts_with("pic") &&
            name.find_first_not_of("0123456789", 3) == std::string::npos)
            return true;
    }
    return false;
}

struct ImportedPicture {
    int Number;
    std::string Pic, Thumb;
};

} // namespace

void GalleryImport::Run(const std::filesystem::path& file) {
    if (!S_.State.GalleryId.empty())
        S_.Gallery.SaveGallerySettings();
    // Read and check first: a file that cannot be read, or is no gallery data file,
    // changes nothing.
    const std::string bytes = ReadWholeFile(file);
    const std::string notGalleryData = "\"" + file.string() + "\" is not a gallery data file: ";
    if (bytes.find('\0') != std::string::npos)
        throw Error(notGalleryData + "it holds NUL bytes, so it is damaged or of another kind.");
    TMegaIni document;
    document.LoadFromStream(TextFromLegacyFile(bytes));
    if (!HasGallerySection(document))
        throw Error(notGalleryData + "it has no [General], [Gallery] or picture section.");

    BusyCursor busy(S_.View);
    const std::string name = FileNameNoExt(file.string());
    const std::string id = GalleryIdFromTime(ToLocalDateTime(S_.Time.Now()), S_.DecimalSeparator);

    // Every picture is made ready before anything is stored, so the gallery arrives
    // whole or not at all.
    std::vector<ImportedPicture> pictures;
    std::string skipped;
    S_.View.SetImportProgress(0);
    for (int number = 1; number <= Editor::MaxPictures; ++number) {
        S_.View.SetImportProgress(number);
        const std::string section = "Pic" + std::to_string(number);
        TJPEGImage picture;
        picture.SetQuality(100);
        TJPEGImage thumb;
        thumb.SetQuality(100);
        try {
            if (document.ReadJPEG(section, "Pic", picture)) {
                FitJpeg(picture, thumb, Editor::ThumbSize, Editor::ThumbSize);
                pictures.push_back({number, picture.SaveToBytes(), thumb.SaveToBytes()});
            }
        } catch (const EImageError& e) {
            skipped += '\n';
            skipped += S_.Texts.LangText("Messages", "Picture");
            skipped += ' ' + std::to_string(number) + ": " + e.what();
        }
        document.DeleteKey(section, "Thumb");
        document.DeleteKey(section, "Pic");
    }
    const int highest = pictures.empty() ? 0 : pictures.back().Number;
    const int pages = std::clamp(std::max(document.ReadInteger("General", "LastPage", 1),
                                          (highest + Editor::Cells - 1) / Editor::Cells),
                                 1, Editor::Pages);
    document.WriteInteger("Gallery", "LastPage", pages);
    const std::string settings = document.SaveToString();

    GalleryStore& store = S_.State.Store();
    TSQLiteTransaction transaction(store.Database());
    store.InsertGallery(id, name);
    for (const auto& picture : pictures)
        store.StorePictureRow(id, picture.Number, picture.Pic, picture.Thumb);
    store.StoreGallerySettings(id, settings);
    transaction.Commit();

    S_.State.GalleryIni.Lines() = std::move(document.Lines());
    S_.State.StoredSettings = settings;
    S_.State.GalleryId = id;
    S_.State.GalleryName = name;
    S_.Pages.SetPageOffset(0);
    S_.Pages.ShowPages(pages);
    S_.Pages.LoadPageThumbs();
    S_.Pages.UpdateRunButton();
    S_.View.ShowEditorPage(name);
    if (!skipped.empty())
        S_.Ask.Inform(S_.Texts.LangText("Messages", "Some pictures could not be imported from") +
                          " \"" + file.string() + "\":" + skipped,
                      "");
}

} // namespace picturon
