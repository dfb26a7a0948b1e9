/*
 * Exercises TJPEGImage, which holds either loaded JPEG bytes or an assigned raster. Loaded bytes
 * are saved back unchanged whatever quality is set, while a raster is encoded at the quality in
 * force when it is saved. Size, progressive and grey flags and the EXIF orientation come from the
 * bytes, and the reported width, height and ToBitmap follow the orientation. A failed load leaves
 * the object as it was, and a failed save to a file keeps the old file and leaves no other.
 * LoadJpegFromFile takes JPEG or bitmap files and refuses other types.
 */
#include "JpegImage.h"

#include "Fit.h"
#include "ImageError.h"
#include "ImageFixtures.h"
#include "PictureFile.h"
#include "TempDir.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/resource.h>

using namespace picturon;

TEST(JpegImageTest, LoadedBytesAreSavedUnchangedAlsoByCopies) {
    const std::string bytes = EncodeJpeg(fixtures::Pattern(64, 48), 75);
    TJPEGImage jpeg;
    // A fresh object reports quality 90 before anything is loaded.
    EXPECT_EQ(jpeg.Quality(), 90);
    jpeg.LoadFromBytes(bytes);
    // Setting the quality after a load does not re-encode: the next save, and a copy's save, must
    // return the loaded bytes exactly.
    jpeg.SetQuality(20);
    EXPECT_EQ(jpeg.SaveToBytes(), bytes);
    const TJPEGImage copy = jpeg;
    EXPECT_EQ(copy.SaveToBytes(), bytes);
    EXPECT_EQ(jpeg.Width(), 64);
    EXPECT_EQ(jpeg.Height(), 48);
    EXPECT_FALSE(jpeg.Grayscale());
    EXPECT_FALSE(jpeg.ProgressiveEncoding());
}

TEST(JpegImageTest, HeaderTellsProgressiveAndGreyPictures) {
    TJPEGImage progressive;
    progressive.LoadFromBytes(fixtures::ProgressiveJpeg(fixtures::Pattern(32, 16), 80));
    EXPECT_TRUE(progressive.ProgressiveEncoding());
    const Bitmap decoded = progressive.ToBitmap();
    // Decoding is lossy, so a red channel within 12 of the pattern colour counts as right.
    EXPECT_NEAR(decoded.PixelColor(20, 10).R, fixtures::PatternColor(20, 10).R, 12);

    Bitmap grey(16, 16);
    grey.Fill({90, 90, 90});
    TJPEGImage jpeg;
    // A raster whose channels are all equal is still written as a colour JPEG, as the header read
    // back shows.
    jpeg.Assign(grey);
    const std::string colour = jpeg.SaveToBytes();
    EXPECT_FALSE(ReadJpegHeader(colour).Grayscale);
}

TEST(JpegImageTest, ARasterIsEncodedAtTheQualityOfTheMomentItIsSaved) {
    TJPEGImage jpeg;
    jpeg.Assign(fixtures::Pattern(200, 150));
    jpeg.SetQuality(10);
    const std::size_t low = jpeg.SaveToBytes().size();
    jpeg.SetQuality(100);
    const std::string high = jpeg.SaveToBytes();
    // Quality 10 and then 100 on the same raster: the larger file shows that each save used the
    // quality current at that moment, and the result is baseline, not progressive.
    EXPECT_LT(low, high.size());
    EXPECT_FALSE(ReadJpegHeader(high).Progressive);
    // Out-of-range qualities are clamped: 150 gives 100 and 0 gives 1.
    jpeg.SetQuality(150);
    EXPECT_EQ(jpeg.Quality(), 100);
    jpeg.SetQuality(0);
    EXPECT_EQ(jpeg.Quality(), 1);
    // An object with neither bytes nor raster has nothing to save and throws.
    EXPECT_THROW(TJPEGImage().SaveToBytes(), EImageError);
}

TEST(JpegImageTest, AFailedSaveKeepsTheEarlierFileWholeAndLeavesNoOther) {
    TempDir dir;
    const std::filesystem::path file = dir / "picture.jpg";
    const std::string earlier = EncodeJpeg(fixtures::Pattern(20, 20), 80);
    fixtures::WriteBytes(file, earlier);
    TJPEGImage big;
    big.Assign(fixtures::Pattern(400, 300));
    big.SetQuality(100);
    // A file size limit stands in for a full disk, in a child process of its own.
    const auto saveOnAFullDisk = [&] {
        // With SIGXFSZ ignored, a write past the 4096-byte limit fails with an error instead of
        // ending the child, so the save has to report it as EImageError.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            big.SaveToFile(file);
        } catch (const EImageError& e) {
            std::cerr << e.what();
            // Exit code 3 marks the caught error, and 0 marks a save that got through, which a 400
            // x 300 picture at quality 100 cannot do within 4096 bytes.
            std::_Exit(3);
        }
        std::_Exit(0);
    };
    // The death test also matches stderr, where the message names the file and gives the system's
    // reason.
    EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(3), "picture.jpg\": File too large");
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.Path()),
                             std::filesystem::directory_iterator());
    };
    // Back in the parent, the earlier bytes are whole and the folder holds that one file only.
    EXPECT_EQ(fixtures::ReadBytes(file), earlier);
    EXPECT_EQ(files(), 1);

    // Without the limit, the same save replaces the file with exactly the bytes SaveToBytes gives,
    // and the folder still holds one file.
    big.SaveToFile(file);
    EXPECT_EQ(fixtures::ReadBytes(file), big.SaveToBytes());
    EXPECT_EQ(files(), 1);
}

TEST(JpegImageTest, BytesThatAreNoJpegAreRefusedAndTheObjectKept) {
    TJPEGImage jpeg;
    jpeg.Assign(fixtures::Pattern(4, 4));
    try {
        // These bytes are refused, the message names their first two bytes in hex, and the 4 x 4
        // raster assigned before is kept.
        jpeg.LoadFromBytes("\x89PNG\r\n\x1a\n");
        FAIL();
    } catch (const EImageError& e) {
        EXPECT_STREQ(e.what(), "Not a JPEG file: starts with 0x89 0x50");
    }
    EXPECT_EQ(jpeg.Width(), 4);
}

TEST(JpegImageTest, ExifOrientationGivesUprightSizesAndPixels) {
    Bitmap landscape(40, 20);
    landscape.Fill({255, 255, 255});
    // Each pixel takes 3 bytes of a row, so 3 zero bytes at 3 * x black out one pixel, and rows
    // and columns 0 to 7 make the block.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) // a dark block in the top left corner as stored
            std::fill_n(landscape.Row(y) + 3 * x, 3, 0);
    const std::string stored = fixtures::WithExifOrientation(EncodeJpeg(landscape, 95), 6);
    TJPEGImage jpeg;
    jpeg.LoadFromBytes(stored);
    // Orientation 6 swaps the reported sides, so the stored 40 x 20 is reported as 20 x 40.
    EXPECT_EQ(jpeg.Orientation(), 6);
    EXPECT_EQ(jpeg.Width(), 20);
    EXPECT_EQ(jpeg.Height(), 40);
    const Bitmap upright = jpeg.ToBitmap();
    EXPECT_EQ(upright.Width(), 20);
    // Turned clockwise, stored (x, y) goes to (19 - y, x), which puts the block in columns 12 to
    // 19 of rows 0 to 7. Upright (17, 2) comes from stored (2, 2), and upright (2, 2) comes from
    // stored (2, 17), which is white.
    EXPECT_LT(upright.PixelColor(17, 2).R, 40); // turned clockwise: now top right
    EXPECT_GT(upright.PixelColor(2, 2).R, 200);
    // Saving after a load gives the stored bytes back, the orientation block included.
    EXPECT_EQ(jpeg.SaveToBytes(), stored);
    // Behind a comment segment, as some programs write it, the block still turns it.
    TJPEGImage commented;
    // The inserted segment's length of 4 counts its two length bytes and the two text bytes, so
    // the loader has to step over it to reach the EXIF block.
    commented.LoadFromBytes(stored.substr(0, 2) + std::string("\xFF\xFE\0\4hi", 6) +
                            stored.substr(2));
    EXPECT_EQ(commented.Orientation(), 6);

    TJPEGImage thumb;
    // Fitting works on the upright 20 x 40, where the scale 10 / 40 gives 5 x 10.
    FitJpeg(jpeg, thumb, 10, 10);
    EXPECT_EQ(thumb.Width(), 5);
    EXPECT_EQ(thumb.Height(), 10);

    for (int orientation = 1; orientation <= 8; ++orientation) {
        TJPEGImage any;
        any.LoadFromBytes(fixtures::WithExifOrientation(EncodeJpeg(landscape, 90), orientation));
        // Orientations 5 to 8 swap the axes, so the upright width becomes the stored height.
        const bool turned = orientation >= 5;
        EXPECT_EQ(any.ToBitmap().Width(), turned ? 20 : 40);
    }
}

TEST(LoadJpegFromFileTest, TakesJpegBytesOrABitmapAndRefusesOtherTypes) {
    TempDir dir;
    const std::string jpegBytes = EncodeJpeg(fixtures::Pattern(30, 20), 85);
    fixtures::WriteBytes(dir / "photo.JPG", jpegBytes);
    TJPEGImage jpeg;
    jpeg.SetQuality(100);
    // The uppercase extension is accepted, the bytes stay as they are on disk, and loading keeps
    // the quality set before (100).
    LoadJpegFromFile(jpeg, dir / "photo.JPG");
    EXPECT_EQ(jpeg.SaveToBytes(), jpegBytes);
    EXPECT_EQ(jpeg.Quality(), 100);

    fixtures::BmpContent bmp{2, 1, 24};
    // Bitmap rows hold blue, green and red for each pixel and are padded to 4 bytes. Here 6 pixel
    // bytes plus 2 zero bytes give red at x 0 and blue at x 1.
    bmp.Pixels = std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
    fixtures::WriteBytes(dir / "red-blue.bmp", fixtures::BmpFile(bmp));
    LoadJpegFromFile(jpeg, dir / "red-blue.bmp");
    // A bitmap file leaves a raster rather than JPEG bytes, and saving encodes that raster at
    // width 2.
    ASSERT_NE(jpeg.Raster(), nullptr);
    EXPECT_EQ(jpeg.Raster()->PixelColor(0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadJpegHeader(jpeg.SaveToBytes()).Width, 2);

    fixtures::WriteBytes(dir / "x.gif",
                         fixtures::GifFile({2, 2, {{0, 0, 0}, {9, 9, 9}}, {0, 1, 1, 0}}));
    // Other file types are refused with EImageError.
    EXPECT_THROW(LoadJpegFromFile(jpeg, dir / "x.gif"), EImageError);
    // An empty path throws nothing and leaves the raster loaded from the bitmap earlier.
    LoadJpegFromFile(jpeg, "");
    EXPECT_EQ(jpeg.Raster()->Width(), 2);
}
