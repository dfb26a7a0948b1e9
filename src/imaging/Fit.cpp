/*
 * Works out one scale factor that fits a picture into a box, then shrinks pictures to the
 * resulting size. FitBitmap replaces the bitmap with its area-averaged copy. FitJpeg shrinks
 * source's raster the same way when Raster() gives one, otherwise takes ShrunkTo's result, and
 * hands either to dest.
 */
#include "Fit.h"

#include "AreaAverage.h"

#include <cmath>

namespace picturon {

Size FitSize(int width, int height, unsigned maxWidth, unsigned maxHeight) {
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    float sx = 1.0f, sy = 1.0f;
    if (w > maxWidth)
        sx = static_cast<float>(static_cast<long double>(maxWidth) / w);
    if (h > maxHeight)
        sy = static_cast<float>(static_cast<long double>(maxHeight) / h);
    // The smaller factor wins: 4000 x 3000 into 800 x 800 gives sx 0.2 and sy about 0.267, so f is
    // 0.2 and the size is 800 x 600.
    const float f = sy >= sx ? sx : sy;
    // Exact products: a float factor times a side below 2^28 fits a double.
    auto side = [f](int length) {
        const int fitted = static_cast<int>(std::trunc(static_cast<double>(length) * f));
        return length > 0 && fitted == 0 ? 1 : fitted;
    };
    return {side(width), side(height)};
}

void FitBitmap(Bitmap& bitmap, unsigned maxWidth, unsigned maxHeight) {
    const Size size = FitSize(bitmap.Width(), bitmap.Height(), maxWidth, maxHeight);
    bitmap = ShrinkAreaAverage(bitmap, size.Width, size.Height);
}

void FitJpeg(const TJPEGImage& source, TJPEGImage& dest, unsigned maxWidth, unsigned maxHeight) {
    const Size size = FitSize(source.Width(), source.Height(), maxWidth, maxHeight);
    Bitmap fitted = source.Raster() ? ShrinkAreaAverage(*source.Raster(), size.Width, size.Height)
                                    : source.ShrunkTo(size.Width, size.Height);
    dest.Assign(std::move(fitted));
}

} // namespace picturon
