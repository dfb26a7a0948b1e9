#pragma once

#include "Bitmap.h"
#include "JpegImage.h"

namespace picturon {

// Puts the picture, unscaled, in the middle of a width x height canvas of colour.
// Unless forced, a picture smaller than the box in both directions stays as it is.
void PadToBox(TJPEGImage& picture, int width, int height, Rgb color, bool forced);

} // namespace picturon
