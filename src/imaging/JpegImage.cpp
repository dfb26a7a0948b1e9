/*
 * Implements TJPEGImage, which holds either loaded JPEG bytes with their parsed header or a
 * raster, never both. Bytes are saved back unchanged and decoded only on demand, with the EXIF
 * orientation applied. A raster is encoded lazily into Encoded_, cached together with the quality
 * it was made at. Loading reads the header before any member changes, so a failing load leaves the
 * object as it was. ShrunkTo streams decoded rows into an AreaShrinker when no turning is needed.
 */
#include "JpegImage.h"

#include "AreaAverage.h"
#include "ImageError.h"
#include "PictureFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace picturon {

void TJPEGImage::LoadFromBytes(std::string_view bytes) {
    // Copies into a string the object can own; AdoptBytes avoids this copy.
    AdoptBytes(std::string(bytes));
}

void TJPEGImage::AdoptBytes(std::string&& bytes) {
    // Read before any member changes, so invalid bytes throw with the object untouched; the string
    // is moved only afterwards.
    JpegHeader header = ReadJpegHeader(bytes);
    Bytes_ = std::make_shared<const std::string>(std::move(bytes));
    Header_ = header;
    Raster_.reset();
    Encoded_.reset();
}

void TJPEGImage::LoadFromFile(const std::filesystem::path& path) {
    const std::string bytes = ReadPictureFile(path);
    try {
        LoadFromBytes(bytes);
    } catch (const EImageError& e) {
        // Errors from decoding are reworded with the path; errors from ReadPictureFile pass
        // through unchanged.
        throw EImageError(PictureErrorText(path, e.what()));
    }
}

std::string TJPEGImage::SaveToBytes() const {
    // Loaded bytes are returned exactly, whatever Quality_ says.
    if (Bytes_)
        return *Bytes_;
    if (!Raster_)
        throw EImageError("An empty picture cannot be saved as JPEG");
    // Re-encodes when the quality changed since the cached encode, for example SetQuality(75)
    // after a save at 90.
    if (!Encoded_ || EncodedQuality_ != Quality_) {
        Encoded_ = std::make_shared<const std::string>(EncodeJpeg(*Raster_, Quality_));
        EncodedQuality_ = Quality_;
    }
    return *Encoded_;
}

void TJPEGImage::SaveToFile(const std::filesystem::path& path) const {
    const std::string bytes = SaveToBytes();
    // Written beside the file and renamed over it, so a failed write (a full disk) leaves
    // the earlier picture whole instead of a truncated one.
    const std::string name = path.filename().string();
    // Same directory as the target, so the rename stays within one file system.
    const std::filesystem::path temporary = path.parent_path() / ("." + name + ".picturon-tmp");
    // Removes the partial file, then throws; an errno of 0 is reported as EIO.
    const auto fail = [&](int error) {
        std::remove(temporary.c_str());
        throw EImageError("Cannot write the picture \"" + path.string() +
                          "\": " + std::strerror(error ? error : EIO));
    };
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(temporary.c_str(), "wb"));
    if (!file)
        fail(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Saved before fclose, which may change errno.
    const int writeError = errno;
    // release hands the FILE to fclose, so the Closer does not close it a second time.
    if (std::fclose(file.release()) != 0 || !written)
        fail(!written ? writeError : errno);
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        fail(errno);
}

void TJPEGImage::Assign(Bitmap bitmap) {
    Raster_ = std::make_shared<const Bitmap>(std::move(bitmap));
    Bytes_.reset();
    Encoded_.reset();
    // A raster counts as upright, colour and baseline, with its own size.
    Header_ = JpegHeader{Raster_->Width(), Raster_->Height(), false, false, 1};
}

void TJPEGImage::SetQuality(int quality) {
    Quality_ = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
}

int TJPEGImage::Width() const {
    // For example, stored 4000 x 3000 with orientation 6 reports width 3000.
    return Orientation() >= 5 ? Header_.Height : Header_.Width;
}

int TJPEGImage::Height() const {
    return Orientation() >= 5 ? Header_.Width : Header_.Height;
}

Bitmap TJPEGImage::ToBitmap() const {
    // A held raster is already upright; only its format is converted.
    if (Raster_) {
        Bitmap copy(*Raster_);
        copy.ConvertTo24();
        return copy;
    }
    if (!Bytes_)
        return Bitmap();
    return ApplyOrientation(DecodeJpeg(*Bytes_), Header_.Orientation);
}

Bitmap TJPEGImage::DecodeCovering(int width, int height) const {
    if (!Bytes_)
        return ToBitmap();
    const bool turned = Header_.Orientation >= 5;
    // For orientations 5 to 8 the upright target is swapped into stored axes, because the decoder
    // works on the stored picture.
    const int denominator = CoveringScaleDenominator(
        Header_.Width, Header_.Height, turned ? height : width, turned ? width : height);
    return ApplyOrientation(DecodeJpeg(*Bytes_, denominator), Header_.Orientation);
}

Bitmap TJPEGImage::ShrunkTo(int width, int height) const {
    // The streaming path below cannot turn rows, so other orientations decode the whole picture
    // and shrink afterwards.
    if (!Bytes_ || Header_.Orientation != 1)
        return ShrinkAreaAverage(DecodeCovering(width, height), width, height);
    // Each row goes from the decoder into the shrinker while it is still in the cache;
    // the decoded picture is never held whole.
    struct Sink : RowSink {
        int Width, Height;
        std::vector<std::uint8_t> Row;
        std::optional<AreaShrinker> Shrinker;
        void Begin(int w, int h) override {
            Row.resize(static_cast<std::size_t>(w) * 3);
            // The shrinker is created only once the decoder reports the scaled size.
            Shrinker.emplace(w, h, Width, Height);
        }
        // Every row is decoded into the same buffer and consumed in Ready before the next one.
        std::uint8_t* Target(int) override { return Row.data(); }
        void Ready(int) override { Shrinker->AddRow(Row.data()); }
    } sink;
    sink.Width = width;
    sink.Height = height;
    DecodeJpegRows(*Bytes_, CoveringScaleDenominator(Header_.Width, Header_.Height, width, height),
                   sink);
    return sink.Shrinker->Finish();
}

int CoveringScaleDenominator(int width, int height, int targetWidth, int targetHeight) {
    // Tries the coarsest scale first, with libjpeg's rounded-up sizes. For example, with 1000 x
    // 750 and a 200 x 150 target, /8 gives 125 x 94, too small, and /4 gives 250 x 188, so the
    // result is 4.
    for (int denominator : {8, 4, 2}) {
        if ((width + denominator - 1) / denominator >= targetWidth &&
            (height + denominator - 1) / denominator >= targetHeight)
            return denominator;
    }
    return 1;
}

} // namespace picturon
