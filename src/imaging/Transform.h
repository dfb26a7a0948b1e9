#pragma once

#include "Bitmap.h"

namespace picturon {

// dest = source mirrored left to right; source is made 24-bit in place, like dest.
void FlipHorizontal(Bitmap& source, Bitmap& dest);
// dest = source mirrored top to bottom; source is made 24-bit in place, like dest.
void FlipVertical(Bitmap& source, Bitmap& dest);
// dest = source turned by 90 degrees, in source's pixel format and palette. 1-bit and
// 4-bit pictures raise "Pixelformat nicht unterstützt" and change nothing.
bool RotateBitmap90(const Bitmap& source, Bitmap& dest, bool clockwise);

} // namespace picturon
