/*
 * Tests the sizing and shrinking behind fitted pictures: FitSize computes a target size,
 * ShrinkAreaAverage reduces a bitmap to it, FitBitmap applies both to a bitmap in place, and
 * FitJpeg does the same for a TJPEGImage, decoding at a reduced JPEG scale chosen by
 * CoveringScaleDenominator. The expected sizes come from one float scale factor whose products are
 * truncated, so float rounding shows in several cases. Shrinking is checked against a direct
 * floating-point area average, and the JPEG path against the same steps put together from its
 * parts.
 */
#include "Fit.h"

#include "AreaAverage.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <tuple>

using namespace picturon;

TEST(FitSizeTest, OneFloatFactorAndTruncatedProducts) {
    // 0.64 as a float is a little under 0.64, so 1000 × 0.64 gives 639.99… and truncates to 639;
    // 40 × 30 already fits and is not enlarged; the 1 × 1000 case expects width 1 although 1 ×
    // 0.048 truncates to 0; 0 × 0 stays 0 × 0.
    const std::tuple<Size, unsigned, unsigned, Size> cases[] = {
        {{1000, 750}, 640, 480, {639, 479}},  {{300, 200}, 48, 48, {47, 31}},
        {{640, 480}, 48, 48, {48, 36}},       {{40, 30}, 48, 48, {40, 30}},
        {{2048, 1536}, 640, 480, {640, 480}}, {{600, 800}, 640, 480, {360, 480}},
        {{1600, 900}, 800, 600, {800, 450}},  {{6000, 4000}, 800, 600, {800, 533}},
        {{1, 1000}, 48, 48, {1, 48}},         {{0, 0}, 48, 48, {0, 0}},
    };
    for (const auto& [size, maxWidth, maxHeight, expected] : cases) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        EXPECT_EQ(FitSize(size.Width, size.Height, maxWidth, maxHeight), expected);
    }
}

TEST(AreaAverageTest, EachPixelIsTheCoverageWeightedMean) {
    Bitmap row(3, 1);
    const std::uint8_t values[3] = {0, 90, 180};
    // Each pixel is written as three equal bytes, so every channel carries the same grey.
    for (int x = 0; x < 3; ++x)
        std::fill_n(row.Row(0) + 3 * x, 3, values[x]);
    const Bitmap shrunk = ShrinkAreaAverage(row, 2, 1);
    EXPECT_EQ(shrunk.Row(0)[0], 30);  // (0 + 90 / 2) / 1.5
    EXPECT_EQ(shrunk.Row(0)[3], 150); // (90 / 2 + 180) / 1.5

    // Against a plain floating-point area average of an irregular picture, and of one
    // shrunk by whole factors.
    const std::tuple<int, int, int, int> cases[] = {
        {37, 23, 10, 7}, {37, 23, 37, 7},  {37, 23, 10, 23}, {37, 23, 36, 22},
        {37, 23, 1, 1},  {40, 24, 20, 12}, {40, 24, 10, 6},  {40, 24, 20, 6},
    };
    for (const auto& [sw, sh, dw, dh] : cases) {
        SCOPED_TRACE(std::to_string(sw) + " x " + std::to_string(sh) + " to " + std::to_string(dw) +
                     " x " + std::to_string(dh));
        const Bitmap source = fixtures::Pattern(sw, sh);
        const Bitmap fast = ShrinkAreaAverage(source, dw, dh);
        // sx and sy are how many source pixels one output pixel spans along each axis.
        const double sx = double(sw) / dw, sy = double(sh) / dh;
        int worst = 0;
        for (int dy = 0; dy < dh; ++dy)
            for (int dx = 0; dx < dw; ++dx)
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (int y = 0; y < sh; ++y)
                        for (int x = 0; x < sw; ++x) {
                            // cover is the overlap of source pixel [x, x+1) × [y, y+1) with the
                            // output pixel's span [dx·sx, (dx+1)·sx) × [dy·sy, (dy+1)·sy); for
                            // most source pixels it is 0.
                            const double cover = std::max(0.0, std::min(x + 1.0, (dx + 1) * sx) -
                                                                   std::max(double(x), dx * sx)) *
                                                 std::max(0.0, std::min(y + 1.0, (dy + 1) * sy) -
                                                                   std::max(double(y), dy * sy));
                            sum += cover * source.Row(y)[3 * x + c];
                        }
                    // Dividing by the span's area sx·sy turns the weighted sum into a mean; a
                    // difference of 1 is allowed for the fast version's rounding.
                    const int expected = static_cast<int>(std::lround(sum / (sx * sy)));
                    worst = std::max(worst, std::abs(expected - fast.Row(dy)[3 * dx + c]));
                }
        EXPECT_LE(worst, 1);
    }
}

TEST(AreaAverageTest, SameSizeIsACopyAndEnlargingIsRefused) {
    const Bitmap source = fixtures::Pattern(5, 4);
    // Same size must give identical rows (5 pixels × 3 bytes = 15), a larger target must throw,
    // and an empty source with a 0 × 0 target gives an empty bitmap.
    const Bitmap copy = ShrinkAreaAverage(source, 5, 4);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(0, std::memcmp(copy.Row(y), source.Row(y), 15));
    EXPECT_THROW(ShrinkAreaAverage(source, 6, 4), std::exception);
    EXPECT_TRUE(ShrinkAreaAverage(Bitmap(0, 0), 0, 0).Empty());
}

TEST(FitBitmapTest, APictureThatFitsKeepsItsSizeAndBecomes24Bit) {
    Bitmap palette(40, 30, PixelFormat::pf8bit);
    palette.Palette() = {{10, 20, 30}, {200, 100, 50}};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            palette.Row(y)[x] = static_cast<std::uint8_t>((x + y) % 2);
    // 40 × 30 fits in 48 × 48, so only the format changes; pixel (1, 0) holds index 1, which must
    // come out as its palette colour.
    FitBitmap(palette, 48, 48);
    EXPECT_EQ(palette.Width(), 40);
    EXPECT_EQ(palette.Height(), 30);
    EXPECT_EQ(palette.Format(), PixelFormat::pf24bit);
    EXPECT_EQ(palette.PixelColor(1, 0), (Rgb{200, 100, 50}));

    Bitmap big = fixtures::Pattern(300, 200);
    // 300 × 200 must shrink to 47 × 31, the FitSize result for the same numbers.
    FitBitmap(big, 48, 48);
    EXPECT_EQ(big.Width(), 47);
    EXPECT_EQ(big.Height(), 31);
}

TEST(FitJpegTest, TheSameObjectEndsUpHoldingTheFittedPicture) {
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(EncodeJpeg(fixtures::Pattern(1000, 750), 90));
    // Source and destination are the same object, which must end up holding a raster of the fitted
    // size.
    FitJpeg(jpeg, jpeg, 640, 480);
    ASSERT_NE(jpeg.Raster(), nullptr);
    EXPECT_EQ(jpeg.Width(), 639);
    EXPECT_EQ(jpeg.Height(), 479);

    TJPEGImage thumb;
    // 639 × 479 into 48 × 48; the thumbnail must also be encoded, as its saved header shows width
    // 48.
    FitJpeg(jpeg, thumb, 48, 48); // from the raster, no decoding
    EXPECT_EQ(thumb.Width(), 48);
    EXPECT_EQ(thumb.Height(), 35);
    EXPECT_EQ(ReadJpegHeader(thumb.SaveToBytes()).Width, 48);
}

TEST(FitJpegTest, StreamedFittingEqualsShrinkingTheScaledDecode) {
    const std::string bytes = EncodeJpeg(fixtures::Pattern(613, 411), 90);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(bytes);
    TJPEGImage fitted;
    FitJpeg(jpeg, fitted, 100, 100);
    // Rebuilds the pipeline by hand: decode at the covering scale, then area-average to FitSize's
    // result; the rows must match byte for byte.
    const Size size = FitSize(613, 411, 100, 100);
    const Bitmap expected = ShrinkAreaAverage(
        DecodeJpeg(bytes, CoveringScaleDenominator(613, 411, size.Width, size.Height)), size.Width,
        size.Height);
    ASSERT_EQ(fitted.Width(), expected.Width());
    ASSERT_EQ(fitted.Height(), expected.Height());
    for (int y = 0; y < expected.Height(); ++y)
        EXPECT_EQ(0, std::memcmp(fitted.Raster()->Row(y), expected.Row(y),
                                 static_cast<std::size_t>(expected.Width()) * 3));
}

TEST(FitJpegTest, ScaledDecodingKeepsTheColours) {
    Bitmap plain(1600, 1200);
    plain.Fill({200, 120, 40});
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(EncodeJpeg(plain, 95));
    // Each answer is the largest divisor among those shown whose rounded-up decode still covers
    // the target: 1600 / 4 = 400 covers 400 but not 401, 1601 / 8 rounds up to 201, and 1599 / 8
    // rounds up to 200 while 201 needs 1599 / 4.
    EXPECT_EQ(CoveringScaleDenominator(1600, 1200, 48, 36), 8);
    EXPECT_EQ(CoveringScaleDenominator(1600, 1200, 400, 300), 4);
    EXPECT_EQ(CoveringScaleDenominator(1600, 1200, 401, 300), 2);
    EXPECT_EQ(CoveringScaleDenominator(1601, 1200, 201, 150), 8); // 1601 / 8 rounds up to 201
    EXPECT_EQ(CoveringScaleDenominator(1599, 1200, 200, 150), 8);
    EXPECT_EQ(CoveringScaleDenominator(1599, 1200, 201, 150), 4);
    EXPECT_EQ(CoveringScaleDenominator(1600, 1200, 1600, 1200), 1);
    TJPEGImage fitted;
    FitJpeg(jpeg, fitted, 48, 48);
    EXPECT_EQ(fitted.Width(), 47); // 0.03 as a float is a little less than 0.03
    EXPECT_EQ(fitted.Height(), 35);
    // A plain fill must survive scaled decoding and shrinking within 3 levels; (23, 17) is near
    // the centre of 47 × 35.
    const Rgb centre = fitted.Raster()->PixelColor(23, 17);
    EXPECT_NEAR(centre.R, 200, 3);
    EXPECT_NEAR(centre.G, 120, 3);
    EXPECT_NEAR(centre.B, 40, 3);
}
