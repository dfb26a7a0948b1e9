#pragma once

#include "Bitmap.h"
#include "JpegImage.h"

namespace picturon {

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The size a width x height picture gets when it is fitted into maxWidth x maxHeight:
// one factor, the smaller of the two sides' factors as 32-bit floats, products
// truncated; never larger. A side that would shrink to nothing keeps one pixel.
Size FitSize(int width, int height, unsigned maxWidth, unsigned maxHeight);

// Shrinks the bitmap in place to fit the box; it is 24-bit afterwards.
void FitBitmap(Bitmap& bitmap, unsigned maxWidth, unsigned maxHeight);

// dest holds source fitted into the box (source and dest may be one object). A JPEG
// is decoded at the smallest DCT scale that still covers the fitted size.
void FitJpeg(const TJPEGImage& source, TJPEGImage& dest, unsigned maxWidth, unsigned maxHeight);

} // namespace picturon
