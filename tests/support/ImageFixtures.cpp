/*
 * Builds picture files in memory for tests. A deterministic colour pattern feeds PNGs made through
 * libpng's simplified write API and JPEGs made through the program's codec, and WritePhoto picks
 * between the two by file extension. GIFs are written through giflib into a string, and BMPs are
 * assembled byte by byte. An EXIF orientation segment can be spliced into a JPEG. Also provides a
 * mean per-channel difference and whole-file read and write helpers.
 */
#include "ImageFixtures.h"

#include "JpegCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gif_lib.h>
#include <png.h>
#include <stdexcept>

namespace fixtures {

using picturon::Bitmap;
using picturon::Rgb;

Rgb PatternColor(int x, int y) {
    // Each channel wraps modulo 256 in the casts; at (10, 20) this gives R 130, G 110, B 200.
    return {static_cast<std::uint8_t>(7 * x + 3 * y), static_cast<std::uint8_t>(5 * y + x),
            static_cast<std::uint8_t>(x * y)};
}

Bitmap Pattern(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = PatternColor(x, y);
            // Bitmap rows store blue first, so the colour is written as B, G, R.
            bitmap.Row(y)[3 * x] = c.B;
            bitmap.Row(y)[3 * x + 1] = c.G;
            bitmap.Row(y)[3 * x + 2] = c.R;
        }
    return bitmap;
}

std::string PngFile(const Bitmap& bgra) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bgra.Width());
    image.height = static_cast<png_uint_32>(bgra.Height());
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only measures the output size. The second call fills a string
    // of that size, and the resize trims it to what was actually written.
    png_image_write_to_memory(&image, nullptr, &size, 0, bgra.Row(0),
                              static_cast<png_int_32>(bgra.Stride()), nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bgra.Row(0),
                                   static_cast<png_int_32>(bgra.Stride()), nullptr))
        throw std::runtime_error(image.message);
    bytes.resize(size);
    return bytes;
}

std::string OpaquePngFile(const Bitmap& bgr24) {
    Bitmap bgra(bgr24.Width(), bgr24.Height(), picturon::PixelFormat::pf32bit);
    for (int y = 0; y < bgr24.Height(); ++y)
        for (int x = 0; x < bgr24.Width(); ++x) {
            // Copies B, G and R unchanged and sets alpha to 255, because PngFile writes BGRA.
            std::copy_n(bgr24.Row(y) + 3 * x, 3, bgra.Row(y) + 4 * x);
            bgra.Row(y)[4 * x + 3] = 255;
        }
    return PngFile(bgra);
}

void WritePhoto(const std::string& file, int width, int height) {
    // Only a lowercase ".png" suffix on a name longer than four characters picks PNG; anything
    // else, ".PNG" included, becomes a JPEG.
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    WriteBytes(file, png ? OpaquePngFile(Pattern(width, height))
                         : picturon::EncodeJpeg(Pattern(width, height), 90));
}

std::string ProgressiveJpeg(const Bitmap& bitmap, int quality) {
    return picturon::EncodeJpeg(bitmap, quality, true);
}

std::string WithExifOrientation(const std::string& jpeg, int orientation) {
    // APP1 "Exif", little-endian TIFF header, one IFD with the Orientation tag.
    std::string tiff = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4) +
                       std::string("\x01\0", 2) +                   // one entry
                       std::string("\x12\x01\x03\0\x01\0\0\0", 8) + // 0x0112 SHORT x1
                       std::string(1, static_cast<char>(orientation)) + std::string("\0\0\0", 3) +
                       std::string("\0\0\0\0", 4); // no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes plus the payload and is written high byte first.
    const std::size_t length = payload.size() + 2;
    const std::string segment = std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) +
                                static_cast<char>(length & 0xFF) + payload;
    // Goes right after the two-byte start marker, so the EXIF segment comes first.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

double MeanDifference(const Bitmap& a, const Bitmap& b) {
    // Empty or mismatched pictures give the maximum 255 instead of dividing by zero.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Width() == 0 || a.Height() == 0)
        return 255;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const Rgb p = a.PixelColor(x, y), q = b.PixelColor(x, y);
            sum += std::abs(p.R - q.R) + std::abs(p.G - q.G) + std::abs(p.B - q.B);
        }
    // Mean absolute channel difference; one pixel that differs by 30 in red alone gives 10.
    return sum / (3.0 * a.Width() * a.Height());
}

namespace {

int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the string given to EGifOpen; returning the full length reports a complete
    // write.
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

} // namespace

std::string GifFile(const GifContent& content) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToString, &error);
    // depth is the smallest bit count, at least 1, whose power of two covers the colours. Five
    // colours give depth 3 and a map of 8 entries, with the unused entries left zero.
    int depth = 1;
    while ((1 << depth) < static_cast<int>(content.Colors.size()))
        ++depth;
    std::vector<GifColorType> colors(std::size_t{1} << depth);
    for (std::size_t i = 0; i < content.Colors.size(); ++i)
        colors[i] = {content.Colors[i].R, content.Colors[i].G, content.Colors[i].B};
    ColorMapObject* map = GifMakeMapObject(1 << depth, colors.data());
    // true requests GIF89, the version the graphics control extension belongs to.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, content.Width, content.Height, depth, 0, map);
    // A negative Transparent writes no control extension.
    if (content.Transparent >= 0) {
        GraphicsControlBlock control{};
        control.TransparentColor = content.Transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, 0, 0, content.Width, content.Height, content.Interlaced, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(content.Width));
    auto put = [&](int row) {
        // Indexes must hold Width times Height entries, row by row.
        std::memcpy(line.data(), content.Indexes.data() + row * content.Width, line.size());
        EGifPutLine(gif, line.data(), content.Width);
    };
    if (content.Interlaced) {
        // Interlaced rows go out in four passes. With Height 5 the order is 0, 4, 2, 1, 3.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < content.Height; row += step[pass])
                put(row);
    } else {
        for (int row = 0; row < content.Height; ++row)
            put(row);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

namespace {

// BMP fields are little-endian, low byte first.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

} // namespace

std::string BmpFile(const BmpContent& content) {
    std::string info;
    // Only compression 3 writes the Masks after the header.
    const bool masked = content.Compression == 3;
    // The header starts with its own size; 40 covers the fixed fields written here.
    Put32(info, 40);
    Put32(info, static_cast<std::uint32_t>(content.Width));
    // A negative height marks top-down row order.
    Put32(info, static_cast<std::uint32_t>(content.TopDown ? -content.Height : content.Height));
    Put16(info, 1);
    Put16(info, static_cast<unsigned>(content.Bits));
    Put32(info, content.Compression);
    Put32(info, static_cast<std::uint32_t>(content.Pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, static_cast<std::uint32_t>(content.Palette.size()));
    Put32(info, 0);
    if (masked)
        for (std::uint32_t mask : content.Masks)
            Put32(info, mask);
    for (const Rgb& c : content.Palette) {
        info += static_cast<char>(c.B);
        info += static_cast<char>(c.G);
        info += static_cast<char>(c.R);
        info += '\0';
    }
    std::string file = "BM";
    // The total is the 14-byte file header plus info plus pixels. The pixel offset points just
    // past info, so the masks and palette sit between the header and the pixels.
    Put32(file, static_cast<std::uint32_t>(14 + info.size() + content.Pixels.size()));
    Put32(file, 0);
    Put32(file, static_cast<std::uint32_t>(14 + info.size()));
    return file + info + content.Pixels;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace fixtures
