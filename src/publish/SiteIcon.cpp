#include "SiteIcon.h"

#include "AreaAverage.h"
#include "JpegCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace picturon {

namespace {

constexpr int IconSize = 32;

// value in bytes bytes, least significant first; bytes is at most 4.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One 32-bit image: a bitmap header of twice the height (colour and mask), rows bottom
// first in blue, green, red, alpha, then an all-clear mask of 4 bytes a row.
std::string IconFile(const Bitmap& icon) {
    const std::uint32_t pixels = IconSize * IconSize * 4, mask = IconSize * 4;
    const std::uint32_t imageSize = 40 + pixels + mask;
    std::string out;
    PutLittle(out, 0, 2);
    PutLittle(out, 1, 2); // an icon
    PutLittle(out, 1, 2); // of one image
    out += static_cast<char>(IconSize);
    out += static_cast<char>(IconSize);
    PutLittle(out, 0, 2); // no palette
    PutLittle(out, 1, 2); // planes
    PutLittle(out, 32, 2);
    PutLittle(out, imageSize, 4);
    PutLittle(out, 6 + 16, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, IconSize, 4);
    PutLittle(out, 2 * IconSize, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 32, 2);
    PutLittle(out, 0, 4); // uncompressed
    PutLittle(out, pixels + mask, 4);
    out.append(16, '\0'); // resolution and palette counts
    for (int y = IconSize - 1; y >= 0; --y)
        for (int x = 0; x < IconSize; ++x) {
            const Rgb c = icon.PixelColor(x, y);
            out += static_cast<char>(c.B);
            out += static_cast<char>(c.G);
            out += static_cast<char>(c.R);
            out += static_cast<char>(0xFF);
        }
    out.append(mask, '\0');
    return out;
}

} // namespace

std::string SiteIconFromJpeg(std::string_view jpeg) {
    const JpegHeader header = ReadJpegHeader(jpeg);
    // Decoded no larger than needed: libjpeg shrinks by 2, 4 or 8 while decoding.
    int denominator = 8;
    while (denominator > 1 && std::min(header.Width, header.Height) / denominator < IconSize)
        denominator /= 2;
    const Bitmap picture = ApplyOrientation(DecodeJpeg(jpeg, denominator), header.Orientation);
    const int side = std::min(picture.Width(), picture.Height());
    const int left = (picture.Width() - side) / 2, top = (picture.Height() - side) / 2;
    Bitmap square(side, side);
    for (int y = 0; y < side; ++y)
        std::memcpy(square.Row(y), picture.Row(top + y) + 3 * static_cast<std::size_t>(left),
                    3 * static_cast<std::size_t>(side));
    return IconFile(ShrinkAreaAverage(square, IconSize, IconSize));
}

std::string DrawnSiteIcon() {
    const Rgb frame{0x2B, 0x3A, 0x4A}, sky{0x7F, 0xB8, 0xE6}, sun{0xFF, 0xD2, 0x4A},
        far{0x5E, 0x9E, 0x6A}, near{0x2F, 0x7A, 0x3F};
    Bitmap icon(IconSize, IconSize);
    for (int y = 0; y < IconSize; ++y)
        for (int x = 0; x < IconSize; ++x) {
            Rgb c = sky;
            if (x < 3 || y < 3 || x >= IconSize - 3 || y >= IconSize - 3)
                c = frame;
            else if (y >= 21 + std::abs(x - 22) / 2)
                c = near; // a hill in front
            else if (y >= 11 + std::abs(x - 11))
                c = far; // a mountain behind it
            else if ((x - 23) * (x - 23) + (y - 9) * (y - 9) <= 12)
                c = sun;
            std::uint8_t* pixel = icon.Row(y) + 3 * static_cast<std::size_t>(x);
            pixel[0] = c.B; // 24-bit rows hold blue, green, red
            pixel[1] = c.G;
            pixel[2] = c.R;
        }
    return IconFile(icon);
}

} // namespace picturon
