#include "PreparedPicture.h"

#include "AreaAverage.h"
#include "ImageError.h"
#include "JpegCodec.h"
#include "JpegMetadata.h"
#include "OrderedWork.h"
#include "PictureFile.h"

#include <algorithm>

namespace picturon {

namespace {

constexpr unsigned ThumbBox = 48;
constexpr int AddedQuality = 90;

// The big view's size for a picture: fitted into the box, or its own when it fits;
// nothing for a view without a big picture.
Size BigViewFor(int width, int height, Size box) {
    if (box.Width <= 0 || box.Height <= 0)
        return {0, 0};
    if (width <= box.Width && height <= box.Height)
        return {width, height};
    return FitSize(width, height, static_cast<unsigned>(std::max(box.Width, 1)),
                   static_cast<unsigned>(std::max(box.Height, 1)));
}

} // namespace

PreparedPicture PreparePictureFile(const std::filesystem::path& file, Size bigView) {
    PreparedPicture prepared;
    prepared.File = file;
    try {
        TPicture decoded = DecodePictureFile(file);
        const int width = decoded.Width(), height = decoded.Height();
        const Size thumb = FitSize(width, height, ThumbBox, ThumbBox);
        const Size big = BigViewFor(width, height, bigView);
        Bitmap raster;
        if (decoded.Type == TPicture::Kind::Jpeg) {
            prepared.Pic = decoded.Jpeg.SharedBytes();
            try {
                raster = decoded.Jpeg.DecodeCovering(std::max(thumb.Width, big.Width),
                                                     std::max(thumb.Height, big.Height));
            } catch (const EImageError& e) {
                throw EImageError(PictureErrorText(file, e.what()));
            }
        } else {
            if (decoded.Type == TPicture::Kind::Bitmap || decoded.Type == TPicture::Kind::Heif)
                raster = std::move(decoded.Raster);
            else
                PictureToBitmap24(decoded, raster);
            raster.ConvertTo24();
            std::string stored = EncodeJpeg(raster, AddedQuality);
            // A phone's photo keeps its date, camera and colours, never where it was taken.
            if (decoded.Type == TPicture::Kind::Heif)
                stored = JpegWithMetadata(stored, ExifForUprightPicture(decoded.Exif),
                                          decoded.IccProfile);
            prepared.Pic = std::make_shared<const std::string>(std::move(stored));
        }
        prepared.ThumbView = ShrinkAreaAverage(raster, thumb.Width, thumb.Height);
        prepared.Thumb = EncodeJpeg(prepared.ThumbView, AddedQuality);
        // A picture that fits the big view is shown as it is, without a copy.
        if (big.Width > 0)
            prepared.BigView = raster.Width() == big.Width && raster.Height() == big.Height
                                   ? std::move(raster)
                                   : ShrinkAreaAverage(raster, big.Width, big.Height);
    } catch (const EImageError& e) {
        prepared = PreparedPicture();
        prepared.File = file;
        prepared.Problem = e.what();
    }
    return prepared;
}

void PreparePictureFiles(const std::vector<std::filesystem::path>& files, Size bigView, int workers,
                         const std::function<bool()>& cancelled,
                         const std::function<void(PreparedPicture&&)>& ready) {
    OrderedWork<std::filesystem::path, PreparedPicture> work(
        std::min(WorkerCount(workers), std::max(static_cast<int>(files.size()), 1)),
        [bigView](std::filesystem::path& file) { return PreparePictureFile(file, bigView); });
    // Enough ahead that the workers go on while this thread stores a large photo and
    // waits for the disk.
    const std::size_t ahead = 2 * static_cast<std::size_t>(work.Workers()) + 2;
    std::size_t next = 0;
    while (next < files.size() || work.Pending() > 0) {
        if (cancelled && cancelled())
            return;
        while (next < files.size() && work.Pending() < ahead)
            work.Submit(files[next++]);
        ready(work.Take());
    }
}

} // namespace picturon
