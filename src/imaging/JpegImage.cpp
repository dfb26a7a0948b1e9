#include "JpegImage.h"

#include "AreaAverage.h"
#include "ImageError.h"
#include "PictureFile.h"

#include <fstream>
#include <optional>
#include <vector>

namespace picturon {

void TJPEGImage::LoadFromBytes(std::string_view bytes) {
    JpegHeader header = ReadJpegHeader(bytes);
    Bytes_ = std::make_shared<const std::string>(bytes);
    Header_ = header;
    Raster_.reset();
    Encoded_.reset();
}

void TJPEGImage::LoadFromFile(const std::filesystem::path& path) {
    const std::string bytes = ReadPictureFile(path);
    try {
        LoadFromBytes(bytes);
    } catch (const EImageError& e) {
        throw EImageError(PictureErrorText(path, e.what()));
    }
}

std::string TJPEGImage::SaveToBytes() const {
    if (Bytes_)
        return *Bytes_;
    if (!Raster_)
        throw EImageError("An empty picture cannot be saved as JPEG");
    if (!Encoded_ || EncodedQuality_ != Quality_) {
        Encoded_ = std::make_shared<const std::string>(EncodeJpeg(*Raster_, Quality_));
        EncodedQuality_ = Quality_;
    }
    return *Encoded_;
}

void TJPEGImage::SaveToFile(const std::filesystem::path& path) const {
    const std::string bytes = SaveToBytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw EImageError("Cannot write the picture \"" + path.string() + "\"");
}

void TJPEGImage::Assign(Bitmap bitmap) {
    Raster_ = std::make_shared<const Bitmap>(std::move(bitmap));
    Bytes_.reset();
    Encoded_.reset();
    Header_ = JpegHeader{Raster_->Width(), Raster_->Height(), false, false, 1};
}

void TJPEGImage::SetQuality(int quality) {
    Quality_ = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
}

int TJPEGImage::Width() const {
    return Orientation() >= 5 ? Header_.Height : Header_.Width;
}

int TJPEGImage::Height() const {
    return Orientation() >= 5 ? Header_.Width : Header_.Height;
}

Bitmap TJPEGImage::ToBitmap() const {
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
    const int denominator = CoveringScaleDenominator(
        Header_.Width, Header_.Height, turned ? height : width, turned ? width : height);
    return ApplyOrientation(DecodeJpeg(*Bytes_, denominator), Header_.Orientation);
}

Bitmap TJPEGImage::ShrunkTo(int width, int height) const {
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
            Shrinker.emplace(w, h, Width, Height);
        }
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
    for (int denominator : {8, 4, 2}) {
        if ((width + denominator - 1) / denominator >= targetWidth &&
            (height + denominator - 1) / denominator >= targetHeight)
            return denominator;
    }
    return 1;
}

} // namespace picturon
