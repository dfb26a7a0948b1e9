#pragma once

#include "Bitmap.h"
#include "JpegImage.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

// A picture file decoded by the type its extension names.
struct TPicture {
    enum class Kind { Bitmap, Jpeg, Gif, Png, Heif };

    Kind Type = Kind::Bitmap;
    // BMP: the file's own pixel format; GIF, PNG: 32-bit with alpha; HEIF: upright,
    // 24-bit or 32-bit with alpha
    Bitmap Raster;
    TJPEGImage Jpeg; // JPEG: the file's bytes
    // HEIF: what the file says about the picture, for the JPEG stored in its place
    std::string Exif; // "Exif\0\0" and the TIFF data
    std::string IccProfile;

    int Width() const { return Type == Kind::Jpeg ? Jpeg.Width() : Raster.Width(); }
    int Height() const { return Type == Kind::Jpeg ? Jpeg.Height() : Raster.Height(); }
};

// "bmp", "jpg", "jpeg", "gif", "png", "heic", "heif" and "avif", in any letter case.
bool IsSupportedPictureFile(const std::filesystem::path& path);
// The same as file name patterns ("*.[jJ][pP][gG]"), for a file dialog that matches
// letter case exactly.
std::vector<std::string> PictureFilePatterns();

// Decodes a picture file; every failure raises EImageError naming the file.
TPicture DecodePictureFile(const std::filesystem::path& path);

// The JPEG object takes a JPEG file's bytes unchanged, or a BMP file's raster (encoded
// at its quality when saved); other types raise. An empty path does nothing.
void LoadJpegFromFile(TJPEGImage& jpeg, const std::filesystem::path& path);

// A 24-bit copy of a decoded picture; transparent parts show white.
void PictureToBitmap24(const TPicture& picture, Bitmap& bitmap);

std::string ReadPictureFile(const std::filesystem::path& path);
std::string PictureErrorText(const std::filesystem::path& path, std::string_view problem);

// The decoders of the formats that are not JPEG; they raise EImageError with the
// problem found.
Bitmap DecodeBmp(std::string_view bytes);
Bitmap DecodeGif(std::string_view bytes);
Bitmap DecodePng(std::string_view bytes);

} // namespace picturon
