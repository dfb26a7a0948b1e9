/*
 * Checks that DecodePictureFile reads PNG, GIF, BMP and JPEG files into a TPicture, and that
 * damaged, oversized, mislabelled and unreadable files end in an EImageError naming the file. Each
 * test builds its input in memory with the fixtures, writes it into the fixture's temporary
 * directory through Write, decodes it, and then checks the picture's kind, size, raster format or
 * pixel colours. PictureToBitmap24 flattens a decoded picture to 24 bits for the colour checks,
 * while the BMP tests read picture.Raster directly to see the format the file kept. gtest makes a
 * new DecoderTest, and so a new TempDir, for each test.
 */
#include "ImageError.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "PictureFile.h"
#include "TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace picturon;
using fixtures::BmpContent;

namespace {

class DecoderTest : public testing::Test {
protected:
    // Writes the bytes under the given name in this test's directory and returns the full path,
    // which the error tests later search for in messages.
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        fixtures::WriteBytes(dir / name, bytes);
        return dir / name;
    }
    // Decodes and then converts to 24 bits, so callers compare plain Rgb values whatever the
    // file's own format.
    Bitmap Decode24(const std::string& name, const std::string& bytes) {
        Bitmap bitmap;
        PictureToBitmap24(DecodePictureFile(Write(name, bytes)), bitmap);
        return bitmap;
    }
    TempDir dir;
};

const Rgb Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};

} // namespace

TEST_F(DecoderTest, PngWithTransparencyShowsWhiteUnderIt) {
    Bitmap bgra(3, 2, PixelFormat::pf32bit);
    // Rows are in the 32-bit bitmap's byte order B, G, R, A: opaque red, opaque green, blue with
    // alpha 0, then blue at alpha 128, an opaque pixel with R 30, G 20, B 10, and opaque black.
    const std::uint8_t pixels[2][12] = {{0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 0},
                                        {255, 0, 0, 128, 10, 20, 30, 255, 0, 0, 0, 255}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(bgra.Row(y), pixels[y], 12);
    const TPicture picture = DecodePictureFile(Write("a.PNG", fixtures::PngFile(bgra)));
    EXPECT_EQ(picture.Type, TPicture::Kind::Png);
    Bitmap bitmap;
    PictureToBitmap24(picture, bitmap);
    EXPECT_EQ(bitmap.Format(), PixelFormat::pf24bit);
    EXPECT_EQ(bitmap.PixelColor(0, 0), Red);
    EXPECT_EQ(bitmap.PixelColor(1, 0), Green);
    // Alpha 0 leaves only the white backdrop, whatever colour the pixel holds.
    EXPECT_EQ(bitmap.PixelColor(2, 0), White);
    // Alpha 128 over white gives 255 × 127 / 255 = 127 for red and green, while blue stays 255.
    EXPECT_EQ(bitmap.PixelColor(0, 1), (Rgb{127, 127, 255})); // half-transparent blue on white
    EXPECT_EQ(bitmap.PixelColor(1, 1), (Rgb{30, 20, 10}));
}

TEST_F(DecoderTest, GifFirstFrameWithTransparencyAndInterlace) {
    // Index 2 (blue) is expected to come out white, so it is the transparent one; nine rows reach
    // every GIF interlace pass: rows 0 and 8, then 4, then 2 and 6, then the odd rows.
    fixtures::GifContent content{4, 9, {Red, Green, Blue}, {}, 2, true};
    // (x + y) % 3 makes each row a shifted copy of the one above, so a row put in the wrong place
    // by an interlace pass shows the wrong colours.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 4; ++x)
            content.Indexes.push_back(static_cast<std::uint8_t>((x + y) % 3));
    const Bitmap bitmap = Decode24("b.gif", fixtures::GifFile(content));
    ASSERT_EQ(bitmap.Width(), 4);
    ASSERT_EQ(bitmap.Height(), 9);
    const Rgb expected[3] = {Red, Green, White};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.PixelColor(x, y), expected[(x + y) % 3]) << x << "," << y;
}

TEST_F(DecoderTest, BitmapFilesKeepTheirPixelFormat) {
    const std::vector<Rgb> palette{Red, Green, Blue, White};
    struct Case {
        const char* name;
        // Built from width, height, bits per pixel, a compression code (0 plain, 1 RLE8, 2 RLE4, 3
        // bit fields, as the case names show), palette, masks and the stored bytes; uncompressed
        // rows are padded to a multiple of four bytes, so a 24-bit row of 9 bytes takes 12.
        BmpContent content;
        // The raster format expected after decoding: 16-bit files without masks give pf15bit,
        // those with 565 masks pf16bit, and 32-bit bit fields pf24bit.
        PixelFormat format;
    };
    // Each picture is 3 x 2 pixels: green, blue, white above blue, white, red (the 1-bit
    // one red, blue, red above blue, red, blue). Stored rows go bottom row first.
    const Case cases[] = {
        {"1-bit",
         {3, 2, 1, 0, {Red, Blue}, {}, std::string("\xA0\0\0\0\x40\0\0\0", 8)},
         PixelFormat::pf1bit},
        {"4-bit",
         {3, 2, 4, 0, palette, {}, std::string("\x23\x00\0\0\x12\x30\0\0", 8)},
         PixelFormat::pf4bit},
        {"8-bit",
         {3, 2, 8, 0, palette, {}, std::string("\x02\x03\x00\0\x01\x02\x03\0", 8)},
         PixelFormat::pf8bit},
        {"8-bit RLE",
         {3,
          2,
          8,
          1,
          palette,
          {},
          std::string("\x01\x02\x01\x03\x01\x00\x00\x00"
                      "\x00\x03\x01\x02\x03\x00\x00\x01",
                      16)},
         PixelFormat::pf8bit},
        {"4-bit RLE",
         {3,
          2,
          4,
          2,
          palette,
          {},
          std::string("\x00\x03\x23\x00\x00\x00"
                      "\x00\x03\x12\x30\x00\x01",
                      12)},
         PixelFormat::pf4bit},
        {"16-bit 555",
         {3,
          2,
          16,
          0,
          {},
          {},
          std::string("\x1F\x00\xFF\x7F\x00\x7C\0\0"
                      "\xE0\x03\x1F\x00\xFF\x7F\0\0",
                      16)},
         PixelFormat::pf15bit},
        {"16-bit 565",
         {3,
          2,
          16,
          3,
          {},
          {0xF800, 0x07E0, 0x001F},
          std::string("\x1F\x00\xFF\xFF\x00\xF8\0\0"
                      "\xE0\x07\x1F\x00\xFF\xFF\0\0",
                      16)},
         PixelFormat::pf16bit},
        {"24-bit",
         {3,
          2,
          24,
          0,
          {},
          {},
          std::string("\xFF\0\0\xFF\xFF\xFF\0\0\xFF\0\0\0"
                      "\0\xFF\0\xFF\0\0\xFF\xFF\xFF\0\0\0",
                      24)},
         PixelFormat::pf24bit},
        {"32-bit bit fields as 24-bit",
         {3,
          2,
          32,
          3,
          {},
          {0xFF000000, 0x00FF0000, 0x0000FF00},
          std::string("\0\xFF\0\0"
                      "\0\xFF\xFF\xFF"
                      "\0\0\0\xFF"
                      "\0\0\xFF\0"
                      "\0\xFF\0\0"
                      "\0\xFF\xFF\xFF",
                      24)},
         PixelFormat::pf24bit},
    };
    const Rgb expected[2][3] = {{Green, Blue, White}, {Blue, White, Red}};
    const Rgb expected1bit[2][3] = {{Red, Blue, Red}, {Blue, Red, Blue}};
    // The same file name is rewritten each round; the trace tells which case a failure belongs to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPicture picture = DecodePictureFile(Write("p.bmp", fixtures::BmpFile(c.content)));
        // Checked on Raster rather than through PictureToBitmap24, so a conversion cannot hide a
        // wrong format.
        ASSERT_EQ(picture.Raster.Format(), c.format);
        ASSERT_EQ(picture.Width(), 3);
        ASSERT_EQ(picture.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.Raster.PixelColor(x, y),
                          (c.format == PixelFormat::pf1bit ? expected1bit : expected)[y][x])
                    << x << "," << y;
    }
}

TEST_F(DecoderTest, TopDownAnd32BitBitmaps) {
    // Two 32-bit pixels make an 8-byte row, so there is no padding; TopDown makes the first stored
    // row row 0.
    BmpContent content{2, 2, 32};
    content.TopDown = true;
    // Bytes are B, G, R and an unused fourth: red and green on the first row, blue and white on
    // the second.
    content.Pixels = std::string("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0\xFF\xFF\xFF\0", 16);
    const TPicture picture = DecodePictureFile(Write("t.bmp", fixtures::BmpFile(content)));
    // Unlike the bit-field case above, a plain 32-bit file keeps pf32bit.
    EXPECT_EQ(picture.Raster.Format(), PixelFormat::pf32bit);
    EXPECT_EQ(picture.Raster.PixelColor(0, 0), Red);
    EXPECT_EQ(picture.Raster.PixelColor(1, 0), Green);
    EXPECT_EQ(picture.Raster.PixelColor(1, 1), White);
}

TEST_F(DecoderTest, JpegFilesAreKeptAsTheirBytes) {
    const std::string bytes = EncodeJpeg(fixtures::Pattern(20, 10), 90);
    const TPicture picture = DecodePictureFile(Write("c.jpeg", bytes));
    EXPECT_EQ(picture.Type, TPicture::Kind::Jpeg);
    // The picture holds the file's bytes unchanged rather than a re-encoding, yet still reports
    // the size read from them.
    EXPECT_EQ(picture.Jpeg.SaveToBytes(), bytes);
    EXPECT_EQ(picture.Width(), 20);
}

TEST_F(DecoderTest, BadFilesGiveAnErrorNamingTheFile) {
    Bitmap small(8, 8, PixelFormat::pf32bit);
    small.Fill({1, 2, 3});
    // Guards that Fill leaves the bitmap 32-bit, the form PngFile is given here.
    ASSERT_EQ(small.Format(), PixelFormat::pf32bit);
    const std::string png = fixtures::PngFile(small);
    const std::string jpeg = EncodeJpeg(fixtures::Pattern(64, 64), 90);
    const std::string gif = fixtures::GifFile({2, 2, {Red, Blue}, {0, 1, 1, 0}});
    BmpContent bmpContent{4, 4, 24};
    // 4 × 3 bytes a row is already a multiple of four, so 48 bytes fill the four rows.
    bmpContent.Pixels = std::string(48, '\x7F');
    const std::string bmp = fixtures::BmpFile(bmpContent);

    std::string badCrc = png;
    // After the 8-byte signature, IHDR has 4 length bytes, 4 type bytes and 13 data bytes, so
    // bytes 29 to 32 are its CRC and byte 30 breaks only the checksum.
    badCrc[30] ^= 0x55; // inside the header chunk
    std::string hugePng = png;
    // Bytes 16 to 23 are IHDR's big-endian width and height; both become 0x000186A0.
    hugePng[16] = '\x00';
    hugePng[17] = '\x01';
    hugePng[18] = '\x86';
    hugePng[19] = '\xA0'; // 100000 wide
    hugePng[20] = '\x00';
    hugePng[21] = '\x01';
    hugePng[22] = '\x86';
    hugePng[23] = '\xA0';
    std::string hugeBmp = bmp;
    // BMP width and height sit at offsets 18 and 22 in little-endian order, so A0 86 01 is the
    // same 100000; the fourth byte of each keeps its 0 from the 4 × 4 header.
    hugeBmp[18] = '\xA0';
    hugeBmp[19] = '\x86';
    hugeBmp[20] = '\x01';
    hugeBmp[22] = '\xA0';
    hugeBmp[23] = '\x86';
    hugeBmp[24] = '\x01';
    std::string minusMaxBmp = bmp; // height INT_MIN
    // Height bytes 00 00 00 80 read as 0x80000000, whose negation does not fit an int.
    minusMaxBmp[22] = minusMaxBmp[23] = minusMaxBmp[24] = '\x00';
    minusMaxBmp[25] = '\x80';
    std::string hugeGif = gif;
    // Bytes 6 to 9 are the GIF screen width and height, each now 65535.
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = '\xFF';
    // A fixed seed keeps the noise the same on every run; prefixing BM gives it the BMP signature.
    std::mt19937 random(7);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());

    // The last three entries hold valid data under the wrong extension or under an unsupported
    // one, and the test expects those to fail too.
    const std::pair<const char*, std::string> cases[] = {
        {"empty.png", ""},
        {"empty.gif", ""},
        {"empty.bmp", ""},
        {"empty.jpg", ""},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"cut.gif", gif.substr(0, gif.size() - 6)},
        {"cut.bmp", bmp.substr(0, bmp.size() - 10)},
        {"crc.png", badCrc},
        {"noise.png", noise},
        {"noise.gif", noise},
        {"noise.bmp", "BM" + noise},
        {"noise.jpg", noise},
        {"huge.png", hugePng},
        {"huge.bmp", hugeBmp},
        {"minus-max.bmp", minusMaxBmp},
        {"huge.gif", hugeGif},
        {"png-named.jpg", png},
        {"jpeg-named.png", jpeg},
        {"note.txt", "hello"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto path = Write(name, bytes);
        try {
            // Decoding must throw EImageError; FAIL() reports a file that decoded and ends the
            // test there.
            DecodePictureFile(path);
            FAIL() << "no error";
        } catch (const EImageError& e) {
            // The message must contain the whole path string that Write returned.
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
    // A file that does not exist must raise the same error type; its message is not checked.
    EXPECT_THROW(DecodePictureFile(dir / "missing.png"), EImageError);
}

TEST_F(DecoderTest, JpegDataThatEndsEarlyOrLiesAboutItsSizeFailsWhenDecoded) {
    const std::string jpeg = EncodeJpeg(fixtures::Pattern(64, 64), 90);
    TJPEGImage cut;
    // LoadFromBytes must accept the cut data without throwing; only ToBitmap, which decodes, is
    // expected to fail.
    cut.LoadFromBytes(jpeg.substr(0, jpeg.size() / 2));
    EXPECT_THROW(cut.ToBitmap(), EImageError);

    std::string huge = jpeg;
    const auto sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the FF C0 marker come two length bytes and one precision byte, then the big-endian
    // height at +5 and width at +7; setting their high bytes to FF makes each at least 65280.
    huge[sof + 5] = huge[sof + 7] = '\xFF'; // 65000-odd pixels each way
    TJPEGImage liar;
    liar.LoadFromBytes(huge);
    try {
        liar.ToBitmap();
        FAIL();
    } catch (const EImageError& e) {
        // The message must say the size is too large rather than report some other decode failure.
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}
