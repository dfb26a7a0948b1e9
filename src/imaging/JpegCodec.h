#pragma once

#include "Bitmap.h"

#include <string>
#include <string_view>

namespace picturon {

struct JpegHeader {
    int Width = 0; // as stored, before any EXIF orientation
    int Height = 0;
    bool Grayscale = false;
    bool Progressive = false;
    int Orientation = 1; // EXIF orientation, 1 to 8
};

// Pictures with more pixels than this are refused before any raster is allocated.
inline constexpr long long MaxPicturePixels = 1LL << 27; // 134 megapixels

// Reads the header; raises EImageError with libjpeg's message for bytes that are not
// a JPEG picture.
JpegHeader ReadJpegHeader(std::string_view bytes);

// Decodes to a 24-bit raster at 1/scaleDenominator of the stored size (1, 2, 4 or 8),
// without applying the EXIF orientation. A picture whose data ends early is an error.
// Colours described by an embedded RGB profile are turned into sRGB; a damaged profile
// is passed over.
Bitmap DecodeJpeg(std::string_view bytes, int scaleDenominator = 1);

// Receives decoded 24-bit rows one after another, top first: the decoder writes row y
// where Target(y) points and then calls Ready(y).
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Begin(int width, int height) = 0;
    virtual std::uint8_t* Target(int y) = 0;
    virtual void Ready(int y) = 0;
};

// Decodes like DecodeJpeg, handing every row to sink as soon as it is decoded.
void DecodeJpegRows(std::string_view bytes, int scaleDenominator, RowSink& sink);

// A JPEG with libjpeg's default settings at quality 1 to 100: baseline, or progressive
// when asked (test files and benchmarks).
std::string EncodeJpeg(const Bitmap& bitmap, int quality, bool progressive = false);

// Turns a raster by an EXIF orientation (1 to 8) into its upright form.
Bitmap ApplyOrientation(Bitmap bitmap, int orientation);

} // namespace picturon
