#pragma once

#include "Bitmap.h"

namespace picturon {

// Shrinks a raster to width x height (never larger than the source): every
// destination pixel is the mean of the source pixels it covers, each weighted by the
// part of it that is covered. The result is 24-bit.
Bitmap ShrinkAreaAverage(const Bitmap& source, int width, int height);

} // namespace picturon
