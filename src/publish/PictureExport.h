#pragma once

#include "Bitmap.h"
#include "GallerySettings.h"
#include "GalleryStore.h"
#include "OutputFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace picturon {

// The flag pictures of the language switch, 27 x 17 pixels, by position (0 blank).
using FlagPicture = std::function<Bitmap(int position)>;

// Writes the JPEG files a page refers to, each only when this run has not written it
// yet, so the second language of a page and pages of one run share them while files
// of an earlier run are made anew.
class PictureExport {
public:
    PictureExport(GalleryStore& store, std::string galleryId, OutputFolder& output,
                  const GallerySettings& settings, FlagPicture flags);

    // The picture of number in slot of the page folder: the enlarged picture, the page
    // picture and the thumbnail. False when the number holds no picture; a row without
    // a stored picture is left out and listed in Problems().
    bool ExportSlot(const std::string& pageFolder, int slot, int number);
    void BlankThumbnail();
    void BackgroundPicture();
    void LanguageIcon(int language);

    int Quality() const { return Quality_; }
    // Pictures left out because their row holds no picture, one line each.
    const std::vector<std::string>& Problems() const { return Problems_; }

private:
    // Whether this run has the file already (written and not removed since).
    bool Has(const std::string& file) const;
    void Save(const TJPEGImage& picture, const std::string& file) const;

    GalleryStore& Store_;
    std::string GalleryId_;
    OutputFolder& Output_;
    const GallerySettings& Settings_;
    FlagPicture Flags_;
    int Quality_;
    int SmallWidth_, SmallHeight_, BigWidth_, BigHeight_;
    std::vector<std::string> Problems_;
};

} // namespace picturon
