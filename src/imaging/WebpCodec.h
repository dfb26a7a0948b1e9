#pragma once

#include "Bitmap.h"

#include <string>
#include <string_view>

namespace picturon {

// A lossy WebP of any bitmap at quality 1 to 100. effort is libwebp's method, 0 (fastest)
// to 6 (smallest file).
std::string EncodeWebp(const Bitmap& bitmap, int quality, int effort = 2);

struct WebpSize {
    int Width = 0, Height = 0;
};
// The size a WebP file declares; raises EImageError for bytes that are not WebP.
WebpSize ReadWebpSize(std::string_view bytes);

} // namespace picturon
