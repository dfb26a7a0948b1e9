// Pictures with an embedded colour profile decode in sRGB; all others exactly as before.
#include "ColorProfile.h"

#include "AreaAverage.h"
#include "ColorFixtures.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "PictureFile.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace picturon;

namespace {

// Smooth, so JPEG's loss stays small, and reaching far into the colours a wide-gamut
// profile moves most.
Bitmap Colorful(int width, int height) {
    // The first byte ramps along the diagonal from 60 up toward 200, the second from 50 down the
    // rows, and the third from 50 across the columns. At (0, 0) this gives 60, 50, 50.
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Row(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(60 + 140 * (x + y) / (width + height));
            pixel[1] = static_cast<std::uint8_t>(50 + 180 * y / height);
            pixel[2] = static_cast<std::uint8_t>(50 + 180 * x / width);
        }
    return picture;
}

// Only width × bits-per-pixel / 8 bytes of each row are compared, so any padding after the pixels
// is ignored.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format())
        return false;
    const std::size_t bytes = static_cast<std::size_t>(a.Width()) * BitsPerPixel(a.Format()) / 8;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), bytes) != 0)
            return false;
    return true;
}

// Encoded once at quality 95 and shared by every test as the picture without a profile.
const std::string PlainJpeg = EncodeJpeg(Colorful(96, 64), 95);

} // namespace

TEST(ColorProfileTest, JpegColoursAreConvertedToSrgbHoweverTheProfileIsStored) {
    const Bitmap plain = DecodeJpeg(PlainJpeg);
    struct Case {
        const char* Name;
        std::string Profile;
        std::size_t PieceSize;
        bool Reversed;
    };
    // 65519 is the most a single APP2 segment can hold: 65535 minus the 2 length bytes minus the
    // 14-byte "ICC_PROFILE" header with its sequence number and count. So that size keeps the
    // profile whole, while 100 splits it into many pieces.
    const Case cases[] = {
        {"Display P3", fixtures::DisplayP3Profile(), 65519, false},
        {"Display P3 in pieces", fixtures::DisplayP3Profile(), 100, false},
        {"Display P3 in pieces, last first", fixtures::DisplayP3Profile(), 100, true},
        {"Adobe RGB", fixtures::AdobeRgbProfile(), 65519, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string jpeg =
            fixtures::WithJpegProfile(PlainJpeg, c.Profile, c.PieceSize, c.Reversed);
        // The pieces must join back into the exact profile bytes, even when they are stored last
        // first.
        EXPECT_EQ(JpegColorProfile(jpeg), c.Profile);
        const Bitmap reference = fixtures::ReferenceToSrgb(plain, c.Profile);
        // A guard: if the profile moved colours by 4 ΔE or less, the checks below could not tell a
        // converted picture from an unconverted one.
        ASSERT_GT(fixtures::DeltaE(plain, reference).Max, 4) << "the profile changes little";

        // The decoded picture must stay within 2 ΔE of the reference conversion.
        EXPECT_LT(fixtures::DeltaE(DecodeJpeg(jpeg), reference).Max, 2);
        // Shrinking while decoding, as publishing and the editor's previews do.
        TJPEGImage picture;
        picture.LoadFromBytes(jpeg);
        EXPECT_LT(
            fixtures::DeltaE(picture.ShrunkTo(30, 20), ShrinkAreaAverage(reference, 30, 20)).Max,
            2);
    }
}

TEST(ColorProfileTest, PngColoursAreConvertedToSrgbAndTransparencyKept) {
    const Bitmap colours = Colorful(40, 30);
    // 32-bit copy with alpha falling as 255 − 6x, from 255 at x = 0 to 21 at x = 39.
    Bitmap bgra(40, 30, PixelFormat::pf32bit);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            std::memcpy(bgra.Row(y) + 4 * x, colours.Row(y) + 3 * x, 3);
            bgra.Row(y)[4 * x + 3] = static_cast<std::uint8_t>(255 - 6 * x);
        }
    const std::string profile = fixtures::DisplayP3Profile();
    const std::string png = fixtures::WithPngProfile(fixtures::PngFile(bgra), profile);
    EXPECT_EQ(PngColorProfile(png), profile);

    const Bitmap decoded = DecodePng(png);
    Bitmap opaque(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            std::memcpy(opaque.Row(y) + 3 * x, decoded.Row(y) + 4 * x, 3);
            // Alpha must come through unchanged while only the colours are converted.
            EXPECT_EQ(decoded.Row(y)[4 * x + 3], 255 - 6 * x);
        }
    EXPECT_LT(fixtures::DeltaE(opaque, fixtures::ReferenceToSrgb(colours, profile)).Max, 2);
}

// sRGB, a profile that is not of RGB colours, and every kind of damage: the pixels are
// those of the picture without a profile, and the picture still decodes.
TEST(ColorProfileTest, PicturesWithoutAUsableProfileDecodeAsWithoutOne) {
    const std::string p3 = fixtures::DisplayP3Profile();
    // Filled with i × 37 + 11 taken modulo 256, so the bytes are the same on every run.
    std::string garbage(600, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(i * 37 + 11);
    // Every entry of the tag table, after the header and the tags' count, points far
    // beyond the profile.
    std::string tagsOutside = p3;
    // In an ICC profile the 128-byte header is followed by a 4-byte big-endian tag count, so byte
    // 131 is its low byte. Each 12-byte tag entry holds a signature, an offset and a size. Writing
    // 0x7F at entry + 4 sets the top byte of the offset.
    const auto tags = static_cast<unsigned char>(p3[131]);
    for (std::size_t entry = 0; entry < tags; ++entry)
        tagsOutside[132 + 12 * entry + 4] = '\x7F';
    const std::string inPieces = fixtures::WithJpegProfile(PlainJpeg, p3, 100);
    // The second "ICC_PROFILE" starts the second segment's payload. The 4 bytes before it are the
    // marker and the length, byte 12 after it is the sequence number and byte 13 is the count.
    const std::size_t second = inPieces.find("ICC_PROFILE", inPieces.find("ICC_PROFILE") + 1);
    std::string pieceMissing = inPieces;
    // Removes the whole second segment: 4 bytes of marker and length, the 14-byte header and 100
    // bytes of profile.
    pieceMissing.erase(second - 4, 4 + 14 + 100);
    std::string countsDisagree = inPieces;
    countsDisagree[second + 13] = 9;
    std::string pieceTwice = inPieces;
    pieceTwice[second + 12] = 1;

    const struct {
        const char* Name;
        std::string Jpeg;
    } jpegs[] = {
        {"sRGB", fixtures::WithJpegProfile(PlainJpeg, fixtures::SrgbProfile())},
        {"tabulated sRGB", fixtures::WithJpegProfile(PlainJpeg, fixtures::TabulatedSrgbProfile())},
        {"grey", fixtures::WithJpegProfile(PlainJpeg, fixtures::GrayProfile())},
        {"garbage", fixtures::WithJpegProfile(PlainJpeg, garbage)},
        {"cut short", fixtures::WithJpegProfile(PlainJpeg, p3.substr(0, p3.size() / 2))},
        {"tags outside", fixtures::WithJpegProfile(PlainJpeg, tagsOutside)},
        {"a piece missing", pieceMissing},
        {"pieces disagree on their count", countsDisagree},
        {"a piece twice", pieceTwice},
    };
    // sRGB variants cost no conversion at all, not only one that changes nothing.
    for (const std::string& srgb : {fixtures::SrgbProfile(), fixtures::TabulatedSrgbProfile()})
        EXPECT_FALSE(SrgbConversion::For(srgb, SrgbConversion::Layout::Bgr));
    // Display P3 does need a conversion, so For returns one here.
    ASSERT_TRUE(SrgbConversion::For(p3, SrgbConversion::Layout::Bgr));

    const Bitmap plain = DecodeJpeg(PlainJpeg);
    TJPEGImage plainPicture;
    plainPicture.LoadFromBytes(PlainJpeg);
    const Bitmap plainShrunk = plainPicture.ShrunkTo(30, 20);
    for (const auto& [name, jpeg] : jpegs) {
        SCOPED_TRACE(name);
        // Pixel-exact equality with the plain decode, not nearness, both at full size and when
        // shrunk while decoding.
        EXPECT_TRUE(SamePixels(DecodeJpeg(jpeg), plain));
        TJPEGImage picture;
        picture.LoadFromBytes(jpeg);
        EXPECT_TRUE(SamePixels(picture.ShrunkTo(30, 20), plainShrunk));
    }

    const std::string png = fixtures::OpaquePngFile(Colorful(40, 30));
    const Bitmap plainPng = DecodePng(png);
    const struct {
        const char* Name;
        std::string Png;
    } pngs[] = {
        {"sRGB", fixtures::WithPngProfile(png, fixtures::SrgbProfile())},
        {"not zlib", fixtures::WithPngProfile(png, p3, "not zlib data")},
        {"wrong checksum", fixtures::WithPngProfile(png, p3, "", false)},
        {"garbage", fixtures::WithPngProfile(png, garbage)},
    };
    // PNGs whose profile is sRGB, not zlib data, fails its checksum, or is garbage must decode
    // exactly like the PNG without one.
    for (const auto& [name, file] : pngs) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SamePixels(DecodePng(file), plainPng));
    }
}
