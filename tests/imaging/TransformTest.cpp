/*
 * Checks the raster turns and flips and the centring of a picture in a box, on small bitmaps. It
 * covers rotation both ways and byte-exact round trips for each format rotation takes. It also
 * checks that 1- and 4-bit pictures are refused with the destination untouched, that flips turn
 * both bitmaps to 24 bit, and that PadToBox centres a picture or leaves it as it is. A last test
 * makes and copies several large bitmaps in turn.
 */
#include "Transform.h"

#include "ImageError.h"
#include "ImageFixtures.h"
#include "JpegImage.h"
#include "PadToBox.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace picturon;

namespace {

std::vector<Rgb> RowColors(const Bitmap& b, int y) {
    std::vector<Rgb> colors;
    for (int x = 0; x < b.Width(); ++x)
        colors.push_back(b.PixelColor(x, y));
    return colors;
}

// Reads column x from top to bottom, or from bottom to top when upwards is set.
std::vector<Rgb> ColumnColors(const Bitmap& b, int x, bool upwards) {
    std::vector<Rgb> colors;
    for (int i = 0; i < b.Height(); ++i)
        colors.push_back(b.PixelColor(x, upwards ? b.Height() - 1 - i : i));
    return colors;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format())
        return false;
    // Counts only the bytes the pixels use: 7 pixels at 15 bits give (105 + 7) / 8 = 14 bytes, so
    // the padding at a row's end is not compared.
    const std::size_t bytes =
        (static_cast<std::size_t>(a.Width()) * BitsPerPixel(a.Format()) + 7) / 8;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), bytes) != 0)
            return false;
    return true;
}

} // namespace

TEST(RotateTest, ThreeByTwoTurnsBothWays) {
    const Bitmap source = fixtures::Pattern(3, 2);
    Bitmap clockwise, anticlockwise;
    EXPECT_TRUE(RotateBitmap90(source, clockwise, true));
    EXPECT_TRUE(RotateBitmap90(source, anticlockwise, false));
    EXPECT_EQ(clockwise.Width(), 2);
    EXPECT_EQ(clockwise.Height(), 3);
    // Clockwise, the new top row is the left column read from the bottom up. Anticlockwise, it is
    // the right column (x 2) read from the top down.
    EXPECT_EQ(RowColors(clockwise, 0), ColumnColors(source, 0, true));
    EXPECT_EQ(RowColors(anticlockwise, 0), ColumnColors(source, 2, false));
}

TEST(RotateTest, EveryFormatKeepsItsBytesAndFourTurnsGiveThemBack) {
    for (PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf15bit, PixelFormat::pf16bit,
                               PixelFormat::pf24bit, PixelFormat::pf32bit}) {
        SCOPED_TRACE(BitsPerPixel(format));
        Bitmap source(7, 5, format);
        // A palette is set in every format so the test can check that rotation carries it over.
        source.Palette() = {{1, 2, 3}, {4, 5, 6}};
        for (int y = 0; y < 5; ++y)
            for (std::size_t i = 0; i < source.Stride(); ++i)
                source.Row(y)[i] = static_cast<std::uint8_t>(y * 31 + i * 7);
        Bitmap turned = source;
        for (int i = 0; i < 4; ++i) {
            Bitmap next;
            RotateBitmap90(turned, next, true);
            EXPECT_EQ(next.Format(), format);
            EXPECT_EQ(next.Palette(), source.Palette());
            turned = std::move(next);
        }
        EXPECT_TRUE(SamePixels(turned, source));
    }
}

TEST(RotateTest, OneAndFourBitPicturesAreRefusedUnchanged) {
    for (PixelFormat format : {PixelFormat::pf1bit, PixelFormat::pf4bit}) {
        // The 1- and 4-bit formats throw, and the destination keeps its earlier 2 x 2 pattern.
        const Bitmap source(8, 2, format);
        Bitmap dest = fixtures::Pattern(2, 2);
        try {
            RotateBitmap90(source, dest, true);
            FAIL();
        } catch (const EImageError& e) {
            EXPECT_STREQ(e.what(), "Pixelformat nicht unterstützt");
        }
        EXPECT_EQ(dest.Width(), 2);
        EXPECT_EQ(dest.PixelColor(1, 1), fixtures::PatternColor(1, 1));
    }
}

TEST(FlipTest, MirrorsAndConvertsBothBitmapsTo24Bit) {
    Bitmap source = fixtures::Pattern(4, 3);
    Bitmap h, v;
    FlipHorizontal(source, h);
    FlipVertical(source, v);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The horizontal flip reads column 3 - x, and the vertical flip reads row 2 - y.
            EXPECT_EQ(h.PixelColor(x, y), fixtures::PatternColor(3 - x, y));
            EXPECT_EQ(v.PixelColor(x, y), fixtures::PatternColor(x, 2 - y));
        }

    Bitmap palette(2, 1, PixelFormat::pf8bit);
    palette.Palette() = {{255, 0, 0}, {0, 0, 255}};
    palette.Row(0)[0] = 0;
    palette.Row(0)[1] = 1;
    Bitmap mirrored;
    FlipHorizontal(palette, mirrored);
    EXPECT_EQ(mirrored.Format(), PixelFormat::pf24bit);
    // Flipping converts the source as well, so the palette bitmap is 24 bit afterwards.
    EXPECT_EQ(palette.Format(), PixelFormat::pf24bit);
    // Index 1 at x 1 was blue, so after the mirror x 0 is blue.
    EXPECT_EQ(mirrored.PixelColor(0, 0), (Rgb{0, 0, 255}));
}

TEST(PadToBoxTest, PlacesThePictureInTheMiddleOfTheBox) {
    const Rgb grey{128, 128, 128};
    Bitmap tall(225, 300);
    tall.Fill({0, 0, 0});
    TJPEGImage picture;
    picture.Assign(tall);
    PadToBox(picture, 400, 300, grey, false);
    ASSERT_EQ(picture.Width(), 400);
    ASSERT_EQ(picture.Height(), 300);
    const Bitmap& padded = *picture.Raster();
    // 225 wide in 400 leaves a margin of (400 - 225) / 2 = 87.5, taken as 87. Columns 87 to 311
    // hold the picture, and columns 86 and 312 are grey.
    EXPECT_EQ(padded.PixelColor(86, 150), grey);
    EXPECT_EQ(padded.PixelColor(87, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(padded.PixelColor(311, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(padded.PixelColor(312, 150), grey);

    Bitmap thumb(48, 36);
    thumb.Fill({0, 0, 0});
    picture.Assign(thumb);
    // 36 high in 48 leaves a margin of 6 rows, so the picture fills rows 6 to 41.
    PadToBox(picture, 48, 48, grey, true);
    EXPECT_EQ(picture.Raster()->PixelColor(10, 5), grey);
    EXPECT_EQ(picture.Raster()->PixelColor(10, 6), (Rgb{0, 0, 0}));
    EXPECT_EQ(picture.Raster()->PixelColor(10, 41), (Rgb{0, 0, 0}));
    EXPECT_EQ(picture.Raster()->PixelColor(10, 42), grey);

    Bitmap small(640, 480);
    picture.Assign(small);
    PadToBox(picture, 800, 600, grey, false);
    // A picture smaller than the box keeps its own size here.
    EXPECT_EQ(picture.Width(), 640);

    Bitmap wide(500, 320);
    wide.Fill({9, 9, 9});
    picture.Assign(wide);
    PadToBox(picture, 400, 300, grey, false); // larger than the box: left edge at 0, top at -10
    EXPECT_EQ(picture.Raster()->PixelColor(0, 0), (Rgb{9, 9, 9}));
    // Both corners show the picture colour, because the larger picture covers the whole box.
    EXPECT_EQ(picture.Raster()->PixelColor(399, 299), (Rgb{9, 9, 9}));
}

TEST(BitmapMemoryTest, LargeRastersOneAfterAnotherKeepTheirOwnPixels) {
    for (int round = 0; round < 3; ++round) {
        for (const auto& [w, h] : {std::pair{2000, 1500}, {1900, 1600}, {3000, 1000}}) {
            Bitmap big(w, h);
            const Rgb color{static_cast<std::uint8_t>(round), static_cast<std::uint8_t>(w / 10),
                            static_cast<std::uint8_t>(h / 10)};
            big.Fill(color);
            // The copy must read the fill colour at both corners, for three sizes over three
            // rounds.
            Bitmap copy = big;
            EXPECT_EQ(copy.PixelColor(w - 1, h - 1), color);
            EXPECT_EQ(copy.PixelColor(0, 0), color);
        }
    }
}
