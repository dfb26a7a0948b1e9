// Windows bitmap files, read into a raster that keeps the file's pixel format.
#include "ImageError.h"
#include "JpegCodec.h"
#include "PictureFile.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace picturon {

namespace {

enum Compression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitfields = 3,
    BiAlphaBitfields = 6
};

// Little-endian reads from the file bytes; U32 and U16 check their range through Need, while Byte
// and Data expect the caller to have done so.
class Reader {
public:
    explicit Reader(std::string_view bytes) : Bytes_(bytes) {}

    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        return Byte(at) | (Byte(at + 1) << 8) | (Byte(at + 2) << 16) | (Byte(at + 3) << 24);
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8));
    }
    std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    std::uint32_t Byte(std::size_t at) const { return static_cast<unsigned char>(Bytes_[at]); }
    std::size_t Size() const { return Bytes_.size(); }
    const std::uint8_t* Data(std::size_t at) const {
        return reinterpret_cast<const std::uint8_t*>(Bytes_.data()) + at;
    }
    // Compares count with the room left after at rather than adding them, so a huge at or count
    // cannot wrap around and pass.
    void Need(std::size_t at, std::size_t count) const {
        if (at > Bytes_.size() || count > Bytes_.size() - at)
            throw EImageError("the bitmap file is truncated");
    }

private:
    std::string_view Bytes_;
};

struct Masks {
    std::uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

// The number of zero bits below the lowest set bit of the mask; 0 for an empty mask.
int Shift(std::uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Shifts the field down and stretches it to 0..255: with mask 0x7C00 the shift is 10 and max is
// 31, so a field of 16 gives 16 * 255 / 31 = 131.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask)
        return 0;
    const std::uint32_t max = mask >> Shift(mask);
    return static_cast<std::uint8_t>(((pixel & mask) >> Shift(mask)) * 255u / max);
}

// Bitfield pictures in masks other than the standard ones become 24-bit.
Bitmap ConvertMasked(const Reader& r, std::size_t offset, std::size_t stride, int width, int height,
                     bool topDown, int bits, const Masks& masks) {
    // Rows are read bottom-up unless topDown, and each pixel's fields are written out as blue,
    // green, red bytes.
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source =
            r.Data(offset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y));
        std::uint8_t* dest = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, source + x * bits / 8, static_cast<std::size_t>(bits / 8));
            dest[3 * x] = Channel(pixel, masks.Blue);
            dest[3 * x + 1] = Channel(pixel, masks.Green);
            dest[3 * x + 2] = Channel(pixel, masks.Red);
        }
    }
    return bitmap;
}

// 4-bit rows hold two pixels a byte, the even one in the high nibble: x = 3 writes the low nibble
// of byte 1 and keeps the other nibble.
void SetIndex(Bitmap& bitmap, int x, int y, unsigned index) {
    std::uint8_t* row = bitmap.Row(y);
    if (bitmap.Format() == PixelFormat::pf8bit) {
        row[x] = static_cast<std::uint8_t>(index);
    } else if (x & 1) {
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0xF0) | (index & 0x0F));
    } else {
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
    }
}

// Run-length encoded 8-bit and 4-bit pictures (always stored bottom-up).
void DecodeRle(const Reader& r, std::size_t at, Bitmap& bitmap, bool four) {
    // Pixels that no command reaches, because of a delta or an early end of line, stay index 0.
    std::memset(bitmap.Row(0), 0, bitmap.ByteSize());
    int x = 0, line = 0; // line counts from the bottom
    const int width = bitmap.Width(), height = bitmap.Height();
    // Pixels beyond the raster are dropped, but x still advances so that later pixels keep their
    // places.
    const auto put = [&](unsigned index) {
        if (x < width && line < height)
            SetIndex(bitmap, x, height - 1 - line, index);
        ++x;
    };
    while (at + 1 < r.Size() && line < height) {
        const unsigned count = r.Byte(at), value = r.Byte(at + 1);
        at += 2;
        // An encoded run repeats value count times; in 4-bit pictures it alternates the two
        // nibbles, so count 5 of 0x12 gives 1, 2, 1, 2, 1.
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {
            // Escape 0 ends the line.
            x = 0;
            ++line;
        } else if (value == 1) {
            // Escape 1 ends the picture; lines not reached stay zero-filled.
            return;
        } else if (value == 2) {
            // Escape 2 moves right by one byte and up by the next, with lines counted from the
            // bottom.
            r.Need(at, 2);
            x += static_cast<int>(r.Byte(at));
            line += static_cast<int>(r.Byte(at + 1));
            at += 2;
        } else {
            // Any other escape is an absolute run of value literal pixels, two to a byte in 4-bit
            // pictures.
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            r.Need(at, bytes);
            for (unsigned i = 0; i < value; ++i) {
                const unsigned byte = r.Byte(at + (four ? i / 2 : i));
                put(four ? ((i & 1) ? byte & 0x0F : byte >> 4) : byte);
            }
            // Absolute runs are padded to an even byte count: 5 pixels of 4 bits take 3 bytes and
            // advance at by 4.
            at += (bytes + 1) & ~std::size_t{1};
        }
    }
    // Running out of commands before the last line counts as truncation; only an end-of-picture
    // escape may stop early.
    if (line < height)
        throw EImageError("the bitmap file is truncated");
}

} // namespace

// Reads the file header, then a 12-byte core header or a 40- to 124-byte info header. After
// checking size, depth and compression it converts bit-field pixels to 24-bit, decodes run-length
// data, or copies the rows as stored along with their palette.
Bitmap DecodeBmp(std::string_view bytes) {
    const Reader r(bytes);
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        throw EImageError("not a bitmap file");
    // Bytes 10 and 14 hold the offset of the pixel data and the size of the header that follows
    // the 14-byte file header.
    const std::uint32_t dataOffset = r.U32(10);
    const std::uint32_t headerSize = r.U32(14);
    const std::size_t header = 14;
    int width, height, bits;
    std::uint32_t compression = BiRgb, colorsUsed = 0;
    Masks masks;
    bool core = false;
    // The core header stores 16-bit sizes; its height is read as signed, so a negative one still
    // means top-down.
    if (headerSize == 12) {
        core = true;
        width = r.U16(header + 4);
        height = static_cast<std::int16_t>(r.U16(header + 6));
        bits = r.U16(header + 10);
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = r.I32(header + 4);
        height = r.I32(header + 8);
        bits = r.U16(header + 14);
        compression = r.U32(header + 16);
        colorsUsed = r.U32(header + 32);
        if (compression == BiBitfields || compression == BiAlphaBitfields) {
            // Masks follow a 40-byte header, or lie inside a longer one.
            masks.Red = r.U32(header + 40);
            masks.Green = r.U32(header + 44);
            masks.Blue = r.U32(header + 48);
            // A header of at least 56 bytes carries an alpha mask even when the compression names
            // plain bit fields.
            if (compression == BiAlphaBitfields || headerSize >= 56)
                masks.Alpha = r.U32(header + 52);
        }
    } else {
        throw EImageError("unknown bitmap header");
    }
    // A negative height marks rows stored top first; otherwise the file lists the bottom row
    // first.
    const bool topDown = height < 0;
    // INT_MIN has no positive counterpart.
    if (width < 0 || height == std::numeric_limits<int>::min())
        throw EImageError("invalid bitmap size");
    if (topDown)
        height = -height;
    if (static_cast<long long>(width) * height > MaxPicturePixels)
        throw EImageError("The picture is too large (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");

    PixelFormat format;
    // 16 bits start as x1r5g5b5 and become r5g6b5 only when the masks below say so.
    switch (bits) {
    case 1:
        format = PixelFormat::pf1bit;
        break;
    case 4:
        format = PixelFormat::pf4bit;
        break;
    case 8:
        format = PixelFormat::pf8bit;
        break;
    case 16:
        format = PixelFormat::pf15bit;
        break;
    case 24:
        format = PixelFormat::pf24bit;
        break;
    case 32:
        format = PixelFormat::pf32bit;
        break;
    default:
        throw EImageError("unsupported bitmap colour depth " + std::to_string(bits));
    }
    const bool rle = compression == BiRle8 || compression == BiRle4;
    // Each run-length scheme fits one depth only, and no other compression is accepted.
    if ((compression == BiRle8 && bits != 8) || (compression == BiRle4 && bits != 4) ||
        (!rle && compression != BiRgb && compression != BiBitfields &&
         compression != BiAlphaBitfields))
        throw EImageError("unsupported bitmap compression " + std::to_string(compression));
    if (rle && topDown)
        throw EImageError("invalid bitmap: a compressed picture cannot be stored top-down");

    const bool masked = compression == BiBitfields || compression == BiAlphaBitfields;
    if (masked && bits != 16 && bits != 32)
        throw EImageError("invalid bitmap: bit fields need 16 or 32 bits a pixel");
    const auto hasMasks = [&](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        return masks.Red == red && masks.Green == green && masks.Blue == blue;
    };
    if (masked && bits == 16 && hasMasks(0xF800, 0x07E0, 0x001F))
        format = PixelFormat::pf16bit;
    // Other masks than the standard ones of the format become 24-bit.
    const bool convert =
        masked &&
        !(bits == 16 && (hasMasks(0xF800, 0x07E0, 0x001F) || hasMasks(0x7C00, 0x03E0, 0x001F))) &&
        !(bits == 32 && hasMasks(0x00FF0000, 0x0000FF00, 0x000000FF));
    if (convert)
        format = PixelFormat::pf24bit;

    // Uncompressed pixels must all be in the file before room is made for them.
    const std::size_t stride =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    // Only the last row's pixel bytes must be present, not its padding: width 3 at 24 bits gives
    // stride 12, so two rows need 12 + 9 = 21 bytes from dataOffset.
    if (!rle && width > 0 && height > 0)
        r.Need(dataOffset,
               stride * static_cast<std::size_t>(height - 1) +
                   (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 7) / 8);
    if (convert)
        return ConvertMasked(r, dataOffset, stride, width, height, topDown, bits, masks);

    Bitmap bitmap(width, height, format);
    if (bits <= 8) {
        // A colour count of 0 means the full 2^bits. A larger count is cut to that, and then to
        // the entries the file actually holds.
        const std::size_t maxColors = std::size_t{1} << bits;
        std::size_t colors =
            colorsUsed == 0 ? maxColors : std::min<std::size_t>(colorsUsed, maxColors);
        // Core palettes use 3-byte entries and info palettes 4; both start right after the header
        // and list blue, green, red.
        const std::size_t entry = core ? 3 : 4;
        const std::size_t paletteAt = header + headerSize;
        colors =
            std::min(colors, paletteAt < bytes.size() ? (bytes.size() - paletteAt) / entry : 0);
        for (std::size_t i = 0; i < colors; ++i) {
            const std::size_t at = paletteAt + i * entry;
            bitmap.Palette().push_back({static_cast<std::uint8_t>(r.Byte(at + 2)),
                                        static_cast<std::uint8_t>(r.Byte(at + 1)),
                                        static_cast<std::uint8_t>(r.Byte(at))});
        }
    }
    if (bitmap.Empty())
        return bitmap;
    if (rle) {
        DecodeRle(r, dataOffset, bitmap, compression == BiRle4);
        return bitmap;
    }
    // Destination rows run top first, taking file row y in top-down files and height - 1 - y
    // otherwise.
    for (int y = 0; y < height; ++y) {
        const std::size_t row = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        // The last file row may lack its padding, so the copy stops at the end of the file.
        const std::size_t available = std::min(stride, bytes.size() - dataOffset - row * stride);
        std::memcpy(bitmap.Row(y), r.Data(dataOffset + row * stride), available);
    }
    if (format == PixelFormat::pf32bit && masks.Alpha == 0xFF000000u) {
        // Alpha only counts when some pixel is not fully transparent; many writers leave zeros.
        bool any = false;
        for (int y = 0; y < height && !any; ++y)
            for (int x = 0; x < width && !any; ++x)
                any = bitmap.Row(y)[4 * x + 3] != 0;
        bitmap.HasAlpha = any;
    }
    return bitmap;
}

} // namespace picturon
