#pragma once

#include "RasterMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace picturon {

enum class PixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

int BitsPerPixel(PixelFormat format);

struct Rgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A raster of Width x Height pixels, rows top first, each row padded to whole 4-byte
// words. 24-bit pixels are blue, green, red; 32-bit ones blue, green, red and a byte
// that is alpha when HasAlpha is set. 15-bit pixels are x1r5g5b5, 16-bit ones r5g6b5.
// Pictures of 1, 4 and 8 bits index a palette.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, PixelFormat format = PixelFormat::pf24bit);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    PixelFormat Format() const { return Format_; }
    bool Empty() const { return Width_ == 0 || Height_ == 0; }
    std::size_t Stride() const { return Stride_; }
    std::size_t ByteSize() const { return Stride_ * static_cast<std::size_t>(Height_); }

    std::uint8_t* Row(int y) { return Data_.get() + Stride_ * static_cast<std::size_t>(y); }
    const std::uint8_t* Row(int y) const {
        return Data_.get() + Stride_ * static_cast<std::size_t>(y);
    }

    std::vector<Rgb>& Palette() { return Palette_; }
    const std::vector<Rgb>& Palette() const { return Palette_; }
    bool HasAlpha = false;

    // The colour of one pixel in any format; a palette index past the palette is black.
    Rgb PixelColor(int x, int y) const;
    // Paints every pixel; a 32-bit picture stays 32-bit (opaque), others become 24-bit.
    void Fill(Rgb color);

    // Makes the bitmap 24-bit in place, keeping what it shows.
    void ConvertTo24();

private:
    int Width_ = 0;
    int Height_ = 0;
    PixelFormat Format_ = PixelFormat::pf24bit;
    std::size_t Stride_ = 0;
    RasterBuffer Data_;
    std::vector<Rgb> Palette_;
};

// Rows of a 24-bit copy of any bitmap converted into dest (which must be 24-bit and of
// the same size); the copy is made row by row, so no second whole raster is needed.
void ConvertRowTo24(const Bitmap& source, int y, std::uint8_t* destRow);

} // namespace picturon
