#pragma once

#include "Bitmap.h"
#include "JpegCodec.h"

#include <string>
#include <string_view>

namespace picturon {

// The primary picture of a HEIF file (HEIC from phones, AVIF), as a browser cannot
// show the file itself.
struct HeifPicture {
    // Upright: the container's rotation and mirroring are applied. 24-bit, or 32-bit
    // with alpha when the picture has an alpha plane.
    Bitmap Raster;
    std::string Exif;       // "Exif\0\0" and the TIFF data as a JPEG carries them; may be empty
    std::string IccProfile; // the embedded colour profile; empty when there is none
};

// Raises EImageError with the problem found for a damaged file, one that is not HEIF,
// and one with more pixels than maxPixels (checked before decoding).
HeifPicture DecodeHeif(std::string_view bytes, long long maxPixels = MaxPicturePixels);

} // namespace picturon
