/*
 * Holds a raster whose rows are padded to whole 32-bit words, in formats from 1-bit paletted to
 * 32-bit. PixelColor decodes one pixel of any format to an Rgb. ConvertRowTo24 builds on it to
 * write a row as blue, green, red bytes, and ConvertTo24 and Fill use that to bring a picture to
 * 24 bits. Copies duplicate the whole raster.
 */
#include "Bitmap.h"

#include "ImageError.h"

#include <cstring>
#include <limits>

namespace picturon {

namespace {

// Repeats the top bits in the bottom ones so the ends map to the ends: 31 gives 248 | 7 = 255 and
// 0 gives 0; Expand6 likewise turns 63 into 252 | 3 = 255.
std::uint8_t Expand5(unsigned v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
std::uint8_t Expand6(unsigned v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

} // namespace

int BitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::pf1bit:
        return 1;
    case PixelFormat::pf4bit:
        return 4;
    case PixelFormat::pf8bit:
        return 8;
    case PixelFormat::pf15bit:
    // Both 15-bit and 16-bit pixels take two bytes.
    case PixelFormat::pf16bit:
        return 16;
    case PixelFormat::pf24bit:
        return 24;
    case PixelFormat::pf32bit:
        return 32;
    }
    return 24;
}

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : Width_(width), Height_(height), Format_(format) {
    if (width < 0 || height < 0)
        throw EImageError("Invalid picture size");
    const auto bits =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(BitsPerPixel(format));
    // Bits round up to a whole 32-bit word: 5 pixels at 24 bits are 120 bits, so a row takes 16
    // bytes.
    Stride_ = (bits + 31) / 32 * 4;
    // Refuses sizes whose stride times height would not fit in a size_t.
    if (height > 0 &&
        Stride_ > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(height))
        throw EImageError("Invalid picture size");
    if (ByteSize() > 0)
        Data_ = AllocateRaster(ByteSize());
}

Bitmap::Bitmap(const Bitmap& other)
    : HasAlpha(other.HasAlpha), Width_(other.Width_), Height_(other.Height_),
      Format_(other.Format_), Stride_(other.Stride_), Palette_(other.Palette_) {
    if (ByteSize() > 0) {
        Data_ = AllocateRaster(ByteSize());
        std::memcpy(Data_.get(), other.Data_.get(), ByteSize());
    }
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        // The copy is made before this picture is touched, then moved in.
        Bitmap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Rgb Bitmap::PixelColor(int x, int y) const {
    const std::uint8_t* row = Row(y);
    const auto paletteColor = [this](unsigned index) {
        return index < Palette_.size() ? Palette_[index] : Rgb{};
    };
    switch (Format_) {
    case PixelFormat::pf1bit:
        // Pixels are packed from the most significant bit; at 4 bits the even pixel is the high
        // nibble. Indices past the palette give a default Rgb.
        return paletteColor((row[x >> 3] >> (7 - (x & 7))) & 1u);
    case PixelFormat::pf4bit:
        return paletteColor((x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4));
    case PixelFormat::pf8bit:
        return paletteColor(row[x]);
    case PixelFormat::pf15bit: {
        // Two bytes, low byte first; at 15 bits the top bit is left out.
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        return {Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31)};
    }
    case PixelFormat::pf16bit: {
        const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
        return {Expand5((v >> 11) & 31), Expand6((v >> 5) & 63), Expand5(v & 31)};
    }
    case PixelFormat::pf24bit:
        // Bytes are stored blue, green, red.
        return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    case PixelFormat::pf32bit:
        return {row[4 * x + 2], row[4 * x + 1], row[4 * x]};
    }
    return {};
}

void Bitmap::Fill(Rgb color) {
    // Paletted and 16-bit pictures become 24-bit first, as a colour cannot be written as an index.
    if (Format_ != PixelFormat::pf24bit && Format_ != PixelFormat::pf32bit)
        ConvertTo24();
    const std::size_t bytes = Format_ == PixelFormat::pf32bit ? 4 : 3;
    // A 32-bit pixel gets an opaque fourth byte.
    const std::uint8_t pixel[4] = {color.B, color.G, color.R, 255};
    for (int y = 0; y < Height_; ++y) {
        std::uint8_t* row = Row(y);
        for (int x = 0; x < Width_; ++x)
            std::memcpy(row + bytes * static_cast<std::size_t>(x), pixel, bytes);
    }
}

void ConvertRowTo24(const Bitmap& source, int y, std::uint8_t* dest) {
    // dest must hold three bytes per pixel of the row.
    const int width = source.Width();
    const std::uint8_t* row = source.Row(y);
    if (source.Format() == PixelFormat::pf24bit) {
        std::memcpy(dest, row, static_cast<std::size_t>(width) * 3);
    } else if (source.Format() == PixelFormat::pf32bit && !source.HasAlpha) {
        for (int x = 0; x < width; ++x) {
            dest[3 * x] = row[4 * x];
            dest[3 * x + 1] = row[4 * x + 1];
            dest[3 * x + 2] = row[4 * x + 2];
        }
    } else if (source.Format() == PixelFormat::pf32bit) {
        // Transparent parts show white.
        for (int x = 0; x < width; ++x) {
            const unsigned alpha = row[4 * x + 3];
            // Each channel is mixed with 255 by alpha and rounded: alpha 255 keeps the value,
            // alpha 0 gives 255, and 0 at alpha 128 gives (32385 + 127) / 255 = 127.
            for (int c = 0; c < 3; ++c)
                dest[3 * x + c] = static_cast<std::uint8_t>(
                    (row[4 * x + c] * alpha + 255u * (255u - alpha) + 127u) / 255u);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const Rgb color = source.PixelColor(x, y);
            dest[3 * x] = color.B;
            dest[3 * x + 1] = color.G;
            dest[3 * x + 2] = color.R;
        }
    }
}

void Bitmap::ConvertTo24() {
    if (Format_ == PixelFormat::pf24bit)
        return;
    Bitmap converted(Width_, Height_, PixelFormat::pf24bit);
    for (int y = 0; y < Height_; ++y)
        ConvertRowTo24(*this, y, converted.Row(y));
    *this = std::move(converted);
}

} // namespace picturon
