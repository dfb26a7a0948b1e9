#pragma once

#include "Bitmap.h"
#include "JpegCodec.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace picturon {

// A JPEG picture: either the exact bytes it was loaded with, which are saved back
// unchanged (also by copies), or a raster that is encoded at the object's quality
// when its bytes are first needed.
class TJPEGImage {
public:
    static constexpr int DefaultQuality = 90;

    // Keeps the bytes and reads the header; raises for bytes that are not a JPEG.
    void LoadFromBytes(std::string_view bytes);
    // The same, keeping the bytes given without a copy (a photo is megabytes).
    void AdoptBytes(std::string&& bytes);
    void LoadFromFile(const std::filesystem::path& path);
    std::string SaveToBytes() const;
    void SaveToFile(const std::filesystem::path& path) const;

    // A copy holding the same picture at another quality.
    TJPEGImage WithQuality(int quality) const {
        TJPEGImage copy(*this);
        copy.SetQuality(quality);
        return copy;
    }

    // Replaces the picture by a raster; its bytes are made when first needed.
    void Assign(Bitmap bitmap);

    int Quality() const { return Quality_; }
    // Kept within 1 to 100.
    void SetQuality(int quality);

    bool Empty() const { return !Bytes_ && !Raster_; }
    // Upright size: a stored EXIF orientation that turns the picture is applied.
    int Width() const;
    int Height() const;
    bool Grayscale() const { return Header_.Grayscale; }
    bool ProgressiveEncoding() const { return Header_.Progressive; }
    int Orientation() const { return Raster_ ? 1 : Header_.Orientation; }

    // The loaded bytes, shared with the object; null when it holds a raster.
    std::shared_ptr<const std::string> SharedBytes() const { return Bytes_; }

    // The raster the object holds, or null when it holds loaded bytes.
    const Bitmap* Raster() const { return Raster_.get(); }

    // The whole picture, upright, as a 24-bit raster.
    Bitmap ToBitmap() const;
    // The picture, upright, decoded at the smallest DCT scale whose size still covers
    // width x height (upright sizes).
    Bitmap DecodeCovering(int width, int height) const;
    // The picture, upright, shrunk to width x height (not larger than it is) by area
    // averaging, decoding only as much as that needs.
    Bitmap ShrunkTo(int width, int height) const;

private:
    std::shared_ptr<const std::string> Bytes_;
    std::shared_ptr<const Bitmap> Raster_;
    JpegHeader Header_;
    int Quality_ = DefaultQuality;
    // Bytes made from the raster, with the quality they were made at.
    mutable std::shared_ptr<const std::string> Encoded_;
    mutable int EncodedQuality_ = 0;
};

// The largest libjpeg scale denominator (8, 4, 2 or 1) whose output of a
// width x height picture still covers targetWidth x targetHeight.
int CoveringScaleDenominator(int width, int height, int targetWidth, int targetHeight);

} // namespace picturon
