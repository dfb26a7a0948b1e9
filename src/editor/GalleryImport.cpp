#include "GalleryImport.h"

#include "FileIO.h"
#include "FileNames.h"
#include "Fit.h"
#include "GalleryId.h"
#include "ImageError.h"
#include "TextEncoding.h"

namespace picturon {

void GalleryImport::Run(const std::filesystem::path& file) {
    if (!S_.State.GalleryId.empty())
        S_.Gallery.SaveGallerySettings();
    // Read first: a file that cannot be read changes nothing.
    TMegaIni document;
    document.LoadFromStream(TextFromLegacyFile(ReadWholeFile(file)));

    BusyCursor busy(S_.View);
    const std::string name = FileNameNoExt(file.string());
    const std::string id = GalleryIdFromTime(ToLocalDateTime(S_.Time.Now()), S_.DecimalSeparator);
    S_.State.Store().InsertImportedGallery(id, name);
    S_.State.GalleryIni.Lines() = std::move(document.Lines());
    S_.State.GalleryId = id;
    S_.State.GalleryName = name;

    TMegaIni& ini = S_.State.GalleryIni;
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
            if (ini.ReadJPEG(section, "Pic", picture)) {
                FitJpeg(picture, thumb, Editor::ThumbSize, Editor::ThumbSize);
                S_.State.Store().InsertPictureRow(id, number);
                S_.State.Store().StorePicture(id, number, picture.SaveToBytes());
                S_.State.Store().StoreThumb(id, number, thumb.SaveToBytes());
            }
        } catch (const EImageError& e) {
            skipped += '\n';
            skipped += S_.Texts.LangText("Messages", "Picture");
            skipped += ' ' + std::to_string(number) + ": " + e.what();
        }
        ini.DeleteKey(section, "Thumb");
        ini.DeleteKey(section, "Pic");
    }

    S_.Pages.SetPageOffset(0);
    S_.Pages.ShowPages(ini.ReadInteger("General", "LastPage", 1));
    S_.Gallery.SaveGallerySettings();
    S_.Pages.LoadPageThumbs();
    S_.Pages.UpdateRunButton();
    S_.View.ShowEditorPage(name);
    if (!skipped.empty())
        S_.Ask.Inform(S_.Texts.LangText("Messages", "Some pictures could not be imported from") +
                          " \"" + file.string() + "\":" + skipped,
                      "");
}

} // namespace picturon
