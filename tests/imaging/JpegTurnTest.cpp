// Turning a JPEG changes its orientation only: no pixel is lost, and turning it back gives
// the photo's bytes back.
#include "ExifPhoto.h"
#include "ImageError.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "LosslessTransform.h"
#include "OrientationTag.h"
#include "PhotoDetails.h"
#include "Transform.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace picturon;

namespace {

// These are the four turns each test walks: a flip undoes itself in two steps and a rotation in
// four.
constexpr PictureTurn Turns[] = {PictureTurn::RotateRight, PictureTurn::RotateLeft,
                                 PictureTurn::FlipHorizontal, PictureTurn::FlipVertical};

// The picture turned by the raster operations, as a reference.
Bitmap Turned(Bitmap picture, PictureTurn turn) {
    Bitmap result;
    switch (turn) {
    case PictureTurn::RotateRight:
        RotateBitmap90(picture, result, true);
        break;
    case PictureTurn::RotateLeft:
        RotateBitmap90(picture, result, false);
        break;
    case PictureTurn::FlipHorizontal:
        FlipHorizontal(picture, result);
        break;
    case PictureTurn::FlipVertical:
        FlipVertical(picture, result);
        break;
    }
    return result;
}

// Compares Width * 3 bytes per row, so both bitmaps are read as 3-byte pixels and row padding is
// ignored.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), static_cast<std::size_t>(a.Width()) * 3) != 0)
            return false;
    return true;
}

// An empty result from TurnJpegLossless becomes an exception, so a refused turn fails the test at
// once.
std::string Turn(const std::string& jpeg, PictureTurn turn) {
    const auto turned = TurnJpegLossless(jpeg, turn);
    if (!turned)
        throw EImageError("not turned");
    return *turned;
}

// ToBitmap applies the EXIF orientation, so turned files are compared as they are shown.
Bitmap Shown(const std::string& jpeg) {
    TJPEGImage picture;
    picture.LoadFromBytes(jpeg);
    return picture.ToBitmap();
}

// An APP1 segment holding the payload, put after the JPEG's start marker.
std::string WithSegment(const std::string& jpeg, const std::string& payload) {
    // The length field counts its own two bytes: a 14-byte payload gives 16, written high byte
    // first as 0x00 0x10.
    const std::size_t length = payload.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF) + payload + jpeg.substr(2);
}

} // namespace

TEST(JpegTurnTest, EachTurnFollowsTheOrientationThePictureHas) {
    const Bitmap stored = fixtures::Pattern(3, 2);
    for (int orientation = 1; orientation <= 8; ++orientation)
        for (const PictureTurn turn : Turns) {
            SCOPED_TRACE("orientation " + std::to_string(orientation) + ", turn " +
                         std::to_string(static_cast<int>(turn)));
            // The turned orientation applied to the stored pixels must match turning what the old
            // orientation showed, for each of the 8 orientations and 4 turns.
            EXPECT_TRUE(SamePixels(ApplyOrientation(stored, TurnedOrientation(orientation, turn)),
                                   Turned(ApplyOrientation(stored, orientation), turn)));
        }
    EXPECT_EQ(TurnedOrientation(6, PictureTurn::RotateLeft), 1); // a phone photo made upright
}

TEST(JpegTurnTest, TurnsKeepEveryOtherByteAndTurningBackGivesThePhotosBytes) {
    // 67 x 45: no side is a whole number of blocks, so no block could be moved exactly.
    const std::string picture = EncodeJpeg(fixtures::Pattern(67, 45), 90);
    // Everything from the first quantisation table marker to the end must come out of a lossless
    // turn byte for byte.
    const std::string tablesAndData = picture.substr(picture.find("\xFF\xDB"));

    ExifPhoto camera; // a camera's block without the entry, little-endian
    camera.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Canon");
    camera.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS 80D");
    camera.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 10:20:30");
    ExifPhoto bigEndian(EXIF_BYTE_ORDER_MOTOROLA);
    bigEndian.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "NIKON");
    bigEndian.Short(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 8);
    ExifPhoto full; // no room for another directory in the segment
    // 65470 bytes of text leave too little of a segment's 65535-byte length limit for another
    // directory.
    full.Text(EXIF_IFD_0, EXIF_TAG_IMAGE_DESCRIPTION, std::string(65470, 'x'));
    // The camera's block one byte longer, so a directory added behind it needs a pad byte.
    std::string odd = camera.Into(picture);
    // The camera's block is the first segment after the start marker, and its length sits at bytes
    // 4 and 5. Here it is raised by one.
    const std::size_t length =
        (static_cast<unsigned char>(odd[4]) << 8) + 1u + static_cast<unsigned char>(odd[5]);
    odd[4] = static_cast<char>(length >> 8);
    odd[5] = static_cast<char>(length & 0xFF);
    // The old segment ended at 4 + (length - 1), which is 3 + length, so the zero byte goes there
    // and becomes the segment's last byte.
    odd.insert(3 + length, 1, '\0');

    struct Case {
        const char* Name;
        std::string Jpeg;
        int Orientation;
    };
    const Case cases[] = {
        {"no EXIF block", picture, 1},
        {"orientation 6 in a block before the JFIF header",
         fixtures::WithExifOrientation(picture, 6), 6},
        {"a camera's block without the entry", camera.Into(picture), 1},
        {"the same block of an odd length", odd, 1},
        {"a big-endian block with orientation 8", bigEndian.Into(picture), 8},
        {"a full block", full.Into(picture), 1},
        {"a damaged block",
         WithSegment(picture, std::string("Exif\0\0MM\0\x2A\xFF\xFF\xFF\xFF", 14)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The header must read the orientation each case carries, and a missing or damaged entry
        // reads as 1.
        ASSERT_EQ(ReadJpegHeader(c.Jpeg).Orientation, c.Orientation);
        const Bitmap shown = Shown(c.Jpeg);
        const std::string details = PhotoDetailsLine(c.Jpeg);
        for (const PictureTurn turn : Turns) {
            SCOPED_TRACE(static_cast<int>(turn));
            const std::string once = Turn(c.Jpeg, turn);
            EXPECT_TRUE(SamePixels(Shown(once), Turned(shown, turn)));
            // Every turn keeps the tables and data and the details line, so only the orientation
            // changes.
            EXPECT_TRUE(once.ends_with(tablesAndData));
            EXPECT_EQ(PhotoDetailsLine(once), details);
            const bool flip =
                turn == PictureTurn::FlipHorizontal || turn == PictureTurn::FlipVertical;
            std::string back = once;
            // once is already one turn, so a flip gets one more and a rotation three more to come
            // full circle, and the result must equal the input bytes exactly.
            for (int i = 1; i < (flip ? 2 : 4); ++i)
                back = Turn(back, turn);
            EXPECT_EQ(back, c.Jpeg);
        }
        // Rotate right then flip vertical maps (x, y) to (H - 1 - y, W - 1 - x), a mirror across
        // the anti-diagonal. Doing the pair twice gives every pixel back, so the bytes must match.
        const std::string mixed =
            Turn(Turn(Turn(Turn(c.Jpeg, PictureTurn::RotateRight), PictureTurn::FlipVertical),
                      PictureTurn::RotateRight),
                 PictureTurn::FlipVertical);
        EXPECT_EQ(mixed, c.Jpeg);
    }

    // Bytes that are not a JPEG give an empty result from the turn, but JpegWithOrientation throws
    // for them.
    EXPECT_FALSE(TurnJpegLossless("not a picture", PictureTurn::RotateRight));
    EXPECT_THROW(JpegWithOrientation("not a picture", 6), EImageError);
}
