#include "SiteIcon.h"

#include "AreaAverage.h"
#include "JpegCodec.h"

#include <algorithm>
#include <cstring>

namespace picturon {

namespace {

constexpr int IconSize = 32;

// value in bytes bytes, least significant first; bytes is at most 4.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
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
    const Bitmap icon = ShrinkAreaAverage(square, IconSize, IconSize);

    // One 32-bit image: a bitmap header of twice the height (colour and mask), rows bottom
    // first in blue, green, red, alpha, then an all-clear mask of 4 bytes a row.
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

} // namespace picturon
