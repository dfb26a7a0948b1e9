/*
 * Mirrors and quarter-turns bitmaps by copying pixel bytes into a fresh Bitmap and moving it into
 * dest only at the end, so every read of source is done before dest changes. The flips first turn
 * source into 24-bit in place and copy 3 bytes a pixel. The rotation keeps source's format,
 * palette and alpha flag and copies whole pixels of BitsPerPixel/8 bytes, which formats below 8
 * bits cannot give.
 */
#include "Transform.h"

#include "ImageError.h"

#include <cstring>

namespace picturon {

void FlipHorizontal(Bitmap& source, Bitmap& dest) {
    source.ConvertTo24();
    Bitmap flipped(source.Width(), source.Height());
    const int w = source.Width();
    for (int y = 0; y < source.Height(); ++y) {
        const std::uint8_t* from = source.Row(y);
        std::uint8_t* to = flipped.Row(y);
        // Pixel x takes the pixel at w-1-x: in a row of 4 pixels, x=0 gets pixel 3 and x=3 gets
        // pixel 0.
        for (int x = 0; x < w; ++x)
            std::memcpy(to + 3 * x, from + 3 * (w - 1 - x), 3);
    }
    dest = std::move(flipped);
}

void FlipVertical(Bitmap& source, Bitmap& dest) {
    source.ConvertTo24();
    Bitmap flipped(source.Width(), source.Height());
    const int h = source.Height();
    for (int y = 0; y < h; ++y)
        std::memcpy(flipped.Row(y), source.Row(h - 1 - y),
                    static_cast<std::size_t>(source.Width()) * 3);
    dest = std::move(flipped);
}

bool RotateBitmap90(const Bitmap& source, Bitmap& dest, bool clockwise) {
    if (source.Format() == PixelFormat::pf1bit || source.Format() == PixelFormat::pf4bit)
        throw EImageError("Pixelformat nicht unterstützt");
    const std::size_t b = static_cast<std::size_t>(BitsPerPixel(source.Format()) / 8);
    const int w = source.Width(), h = source.Height();
    // Width and height swap: the turned bitmap is h pixels wide and w high.
    Bitmap turned(h, w, source.Format());
    turned.Palette() = source.Palette();
    turned.HasAlpha = source.HasAlpha;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = source.Row(y);
        for (int x = 0; x < w; ++x) {
            // In a 3-wide, 2-high picture, pixel (x=0, y=0) lands clockwise at row 0, column 1,
            // the top right, and counter-clockwise at row 2, column 0, the bottom left.
            const int column = clockwise ? h - 1 - y : y;
            const int row = clockwise ? x : w - 1 - x;
            std::memcpy(turned.Row(row) + b * static_cast<std::size_t>(column),
                        from + b * static_cast<std::size_t>(x), b);
        }
    }
    dest = std::move(turned);
    return true;
}

} // namespace picturon
