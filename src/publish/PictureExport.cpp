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

} // namespace

PictureExport::PictureExport(GalleryStore& store, std::string galleryId, OutputFolder& output,
                             const GallerySettings& settings, FlagPicture flags)
    : Store_(store), GalleryId_(std::move(galleryId)), Output_(output), Settings_(settings),
      Flags_(std::move(flags)),
      Quality_(std::clamp(WholeNumber(settings.OutputQuality, "Output quality"), 1, 100)),
      SmallWidth_(WholeNumber(settings.MaxSmallWidth, "Max small width")),
      SmallHeight_(WholeNumber(settings.MaxSmallHeight, "Max small height")),
      BigWidth_(WholeNumber(settings.MaxBigWidth, "Max big width")),
      BigHeight_(WholeNumber(settings.MaxBigHeight, "Max big height")) {}

bool PictureExport::Has(const std::string& file) const {
    std::error_code error;
    return Output_.WrittenThisRun(file) && fs::exists(Output_.Target() / file, error);
}

void PictureExport::Save(const TJPEGImage& picture, const std::string& file) const {
    Output_.Write(file, picture.WithQuality(Quality_).SaveToBytes());
}

bool PictureExport::ExportSlot(const std::string& pageFolder, int slot, int number) {
    const auto stored = Store_.PictureForPage(GalleryId_, number);
    if (!stored)
        return false;
    if (stored->empty()) {
        Problems_.push_back("Picture " + std::to_string(number) + " has no stored picture.");
        return false;
    }
    const std::string name = pageFolder + "/Image" + std::to_string(slot);
    const std::string page = name + ".jpg";
    const std::string big = name + "_org.jpg";
    const std::string thumb = pageFolder + "/tn_Image" + std::to_string(slot) + ".jpg";
    const bool needPictures = !Has(page);
    const bool needThumb = !Has(thumb);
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
    const std::string file = "tn_blank.jpg";
    if (Has(file))
        return;
    Bitmap blank(ThumbSize, ThumbSize);
    blank.Fill(ResolveColor(Settings_.LeftColor));
    TJPEGImage picture;
    picture.Assign(std::move(blank));
    Save(picture, file);
}

void PictureExport::BackgroundPicture() {
    const std::string file = "bgPic.jpg";
    if (Settings_.Background != 1 || Settings_.BackgroundPicture.Empty() || Has(file))
        return;
    Save(Settings_.BackgroundPicture, file);
}

void PictureExport::LanguageIcon(int language) {
    const std::string file = "Language" + std::to_string(language) + ".jpg";
    if (Has(file) || !Flags_)
        return;
    const int position = language == 1 ? Settings_.LanguageIcon1 : Settings_.LanguageIcon2;
    TJPEGImage picture;
    picture.Assign(Flags_(position));
    Save(picture, file);
}

} // namespace picturon
