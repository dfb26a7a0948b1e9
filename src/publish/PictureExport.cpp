#include "PictureExport.h"

#include "Fit.h"
#include "ImageError.h"
#include "PadToBox.h"
#include "SystemColors.h"
#include "WholeNumber.h"

#include <algorithm>

namespace picturon {

namespace fs = std::filesystem;

namespace {

constexpr int ThumbSize = 48;
const Rgb White{255, 255, 255};

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(file, error);
}

} // namespace

PictureExport::PictureExport(GalleryStore& store, std::string galleryId, fs::path target,
                             const GallerySettings& settings, FlagPicture flags)
    : Store_(store), GalleryId_(std::move(galleryId)), Target_(std::move(target)),
      Settings_(settings), Flags_(std::move(flags)),
      Quality_(std::clamp(WholeNumber(settings.OutputQuality, "Output quality"), 1, 100)),
      SmallWidth_(WholeNumber(settings.MaxSmallWidth, "Max small width")),
      SmallHeight_(WholeNumber(settings.MaxSmallHeight, "Max small height")),
      BigWidth_(WholeNumber(settings.MaxBigWidth, "Max big width")),
      BigHeight_(WholeNumber(settings.MaxBigHeight, "Max big height")) {}

void PictureExport::Save(const TJPEGImage& picture, const fs::path& file) const {
    picture.WithQuality(Quality_).SaveToFile(file);
}

bool PictureExport::ExportSlot(const std::string& pageFolder, int slot, int number) {
    const auto stored = Store_.PictureForPage(GalleryId_, number);
    if (!stored)
        return false;
    if (stored->empty()) {
        Problems_.push_back("Picture " + std::to_string(number) + " has no stored picture.");
        return false;
    }
    const fs::path folder = Target_ / pageFolder;
    const std::string name = "Image" + std::to_string(slot);
    const fs::path page = folder / (name + ".jpg");
    const fs::path big = folder / (name + "_org.jpg");
    const fs::path thumb = folder / ("tn_" + name + ".jpg");
    const bool needPictures = !Exists(page);
    const bool needThumb = !Exists(thumb);
    if (!needPictures && !needThumb)
        return true;

    try {
        TJPEGImage picture;
        picture.SetQuality(Quality_);
        picture.LoadFromBytes(*stored);
        if (needPictures) {
            // The page picture is made from the enlarged one in memory, never decoded again.
            FitJpeg(picture, picture, static_cast<unsigned>(BigWidth_),
                    static_cast<unsigned>(BigHeight_));
            PadToBox(picture, BigWidth_, BigHeight_, White, false);
            Save(picture, big);
            FitJpeg(picture, picture, static_cast<unsigned>(SmallWidth_),
                    static_cast<unsigned>(SmallHeight_));
            PadToBox(picture, SmallWidth_, SmallHeight_,
                     Settings_.PictureFrame == 0 ? ResolveColor(Settings_.CenterColor) : White,
                     false);
            Save(picture, page);
        }
        if (needThumb) {
            TJPEGImage small;
            const std::string storedThumb = Store_.ThumbForPage(GalleryId_, number);
            if (!storedThumb.empty()) {
                small.LoadFromBytes(storedThumb);
            } else {
                TJPEGImage full;
                full.LoadFromBytes(*stored);
                FitJpeg(full, small, ThumbSize, ThumbSize);
            }
            PadToBox(small, ThumbSize, ThumbSize, ResolveColor(Settings_.LeftColor), true);
            Save(small, thumb);
        }
    } catch (const EImageError& e) {
        throw EImageError("Picture " + std::to_string(number) +
                          " cannot be published: " + e.what());
    }
    return true;
}

void PictureExport::BlankThumbnail() {
    const fs::path file = Target_ / "tn_blank.jpg";
    if (Exists(file))
        return;
    Bitmap blank(ThumbSize, ThumbSize);
    blank.Fill(ResolveColor(Settings_.LeftColor));
    TJPEGImage picture;
    picture.Assign(std::move(blank));
    Save(picture, file);
}

void PictureExport::BackgroundPicture() {
    const fs::path file = Target_ / "bgPic.jpg";
    if (Settings_.Background != 1 || Settings_.BackgroundPicture.Empty() || Exists(file))
        return;
    Save(Settings_.BackgroundPicture, file);
}

void PictureExport::LanguageIcon(int language) {
    const fs::path file = Target_ / ("Language" + std::to_string(language) + ".jpg");
    if (Exists(file) || !Flags_)
        return;
    const int position = language == 1 ? Settings_.LanguageIcon1 : Settings_.LanguageIcon2;
    TJPEGImage picture;
    picture.Assign(Flags_(position));
    Save(picture, file);
}

} // namespace picturon
