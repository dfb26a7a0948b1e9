// Photos from phones: HEIC and AVIF files read to their upright picture, with the date,
// camera and colour profile kept for the JPEG stored in their place and the position gone.
#include "ExifBlock.h"
#include "ExifPhoto.h"
#include "HeifDecoder.h"
#include "HeifFixtures.h"
#include "ImageError.h"
#include "JpegMetadata.h"
#include "PhoneCamera.h"
#include "PhotoDetails.h"
#include "PictureFile.h"
#include "TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <libheif/heif.h>

// libx265, which libheif's encoder uses to make the turned files of a test below, keeps
// two blocks of its own until the process ends; the leak checker is told so (only this
// program encodes HEVC, and only here).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libx265.so\n";
}

using namespace picturon;

namespace {

// The profile a JPEG carries, as libjpeg puts its parts together.
std::string IccProfileOfJpeg(const std::string& jpeg) {
    // The struct is zeroed and given the standard error manager; saving APP2 markers at full
    // length before reading the header lets jpeg_read_icc_profile find and join the profile's
    // segments.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* data = nullptr;
    unsigned int size = 0;
    std::string profile;
    // Returns false when the JPEG has no profile, leaving the result empty; the joined data comes
    // from malloc and is freed here.
    if (jpeg_read_icc_profile(&info, &data, &size))
        profile.assign(reinterpret_cast<const char*>(data), size);
    std::free(data);
    jpeg_destroy_decompress(&info);
    return profile;
}

int GpsEntries(std::string_view jpeg) {
    // Parses the JPEG's EXIF block with libexif and counts the entries in its GPS directory; a
    // JPEG with no position gives 0.
    const std::string_view block = ExifBlock(jpeg);
    ExifData* data = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(block.data()),
                                             static_cast<unsigned int>(block.size()));
    const int count = static_cast<int>(data->ifd[EXIF_IFD_GPS]->count);
    exif_data_unref(data);
    return count;
}

// Larger than one JPEG segment holds, so it is stored in two.
std::string SomeProfile() {
    // One APP2 segment carries at most 65519 profile bytes after its length and its 14-byte marker
    // header, so 70000 bytes must be split and joined again.
    std::string profile(70000, '\0');
    // The bytes vary along the profile, so a dropped or misplaced piece changes the comparison.
    for (std::size_t i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 7 + i / 251);
    return profile;
}

class HeifTest : public testing::Test {
protected:
    void SetUp() override {
        // The files are made with heif-enc, so every test of this fixture is skipped without it.
        if (!fixtures::HeifEncAvailable())
            GTEST_SKIP() << "heif-enc is not installed (Debian package libheif-examples)";
    }
    TempDir dir;
};

TEST_F(HeifTest, APhonePhotoIsReadUprightWithItsDateCameraAndProfileAndWithoutPosition) {
    const Bitmap content = fixtures::PhonePhotoContent(480);
    const std::string profile = SomeProfile();
    // The camera JPEG carries the profile and the camera's EXIF, which the later details line
    // relies on; both the HEIC and AVIF files are encoded from it.
    fixtures::WriteBytes((dir / "camera.jpg").string(), PhoneCameraJpeg(content, profile));
    for (const char* name : {"Photo.HEIC", "photo.avif"}) {
        SCOPED_TRACE(name);
        // heif-enc writes under a lower-case name first; the rename then also tests the decoder on
        // the upper-case Photo.HEIC extension.
        const std::string lower = std::string(name) == "Photo.HEIC" ? "made.heic" : "made.avif";
        ASSERT_TRUE(fixtures::HeifEnc(dir / "camera.jpg", dir / lower));
        std::filesystem::rename(dir / lower, dir / name);
        ASSERT_TRUE(IsSupportedPictureFile(dir / name));

        const TPicture picture = DecodePictureFile(dir / name);
        ASSERT_EQ(picture.Type, TPicture::Kind::Heif);
        EXPECT_EQ(picture.Width(), content.Width());
        EXPECT_EQ(picture.Height(), content.Height());
        Bitmap shown;
        PictureToBitmap24(picture, shown);
        EXPECT_LT(fixtures::MeanDifference(shown, content), 4.0);
        // The profile must come through byte for byte.
        EXPECT_EQ(picture.IccProfile, profile);

        // Stores the photo as a JPEG would be kept: re-encode the shown pixels, then attach EXIF
        // made fit for an upright picture and the same profile.
        const std::string stored = JpegWithMetadata(
            EncodeJpeg(shown, 90), ExifForUprightPicture(picture.Exif), picture.IccProfile);
        EXPECT_EQ(PhotoDetailsLine(stored), "Apple iPhone 15 · 2024-05-01");
        // Orientation 1 is EXIF's upright value; the pixels are already turned, so any other tag
        // would turn them a second time.
        EXPECT_EQ(ReadJpegHeader(stored).Orientation, 1);
        EXPECT_EQ(GpsEntries(stored), 0);
        EXPECT_EQ(IccProfileOfJpeg(stored), profile);
        // The limit is 5 rather than 4 to allow for the second lossy encoding.
        EXPECT_LT(fixtures::MeanDifference(DecodeJpeg(stored), content), 5.0);
    }
}

// heif-enc writes no rotation of its own, so the rotated and mirrored files are made with
// libheif's encoder, which writes the container's rotation and mirror boxes.
TEST_F(HeifTest, TheContainersRotationAndMirroringAreApplied) {
    const Bitmap content = fixtures::PhonePhotoContent(240);
    const struct {
        heif_compression_format Format;
        heif_orientation Orientation;
    } cases[] = {
        {heif_compression_HEVC, heif_orientation_rotate_90_cw},
        {heif_compression_AV1, heif_orientation_rotate_90_cw},
        {heif_compression_HEVC, heif_orientation_flip_horizontally},
        {heif_compression_AV1, heif_orientation_rotate_270_cw},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Format << " orientation " << c.Orientation);
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        // Without an encoder for this format the context is freed and the rest of the test, later
        // cases included, is skipped.
        if (heif_context_get_encoder_for_format(context, c.Format, &encoder).code !=
            heif_error_Ok) {
            heif_context_free(context);
            GTEST_SKIP() << "libheif has no encoder for " << c.Format;
        }
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_image* image = nullptr;
        heif_image_create(content.Width(), content.Height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, content.Width(), content.Height(), 8);
        int stride = 0;
        // The plane's stride may exceed width × 3, so rows are addressed through it.
        std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < content.Height(); ++y)
            for (int x = 0; x < content.Width(); ++x)
                for (int i = 0; i < 3; ++i)
                    plane[y * stride + 3 * x + i] = content.Row(y)[3 * x + 2 - i];
        heif_encoding_options* options = heif_encoding_options_alloc();
        // The orientation goes only into the container's boxes; the pixels are encoded as given.
        options->image_orientation = c.Orientation;
        ASSERT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code,
                  heif_error_Ok);
        const std::string file = (dir / "turned.heif").string();
        ASSERT_EQ(heif_context_write_to_file(context, file.c_str()).code, heif_error_Ok);
        heif_encoding_options_free(options);
        heif_image_release(image);
        heif_encoder_release(encoder);
        heif_context_free(context);

        // The decoder must undo the boxes, giving the content turned the same way; the 90° and
        // 270° cases swap width and height.
        const Bitmap upright = ApplyOrientation(content, c.Orientation);
        const TPicture picture = DecodePictureFile(file);
        EXPECT_EQ(picture.Width(), upright.Width());
        EXPECT_EQ(picture.Height(), upright.Height());
        EXPECT_LT(fixtures::MeanDifference(picture.Raster, upright), 4.0);
    }
}

TEST_F(HeifTest, ADamagedOrHugeFileIsRefusedNamingTheFileAndTheProblem) {
    fixtures::WriteBytes((dir / "camera.jpg").string(),
                         EncodeJpeg(fixtures::PhonePhotoContent(160), 90));
    ASSERT_TRUE(fixtures::HeifEnc(dir / "camera.jpg", dir / "good.heic"));
    const std::string good = fixtures::ReadBytes((dir / "good.heic").string());
    // The picture's size in its header, as a damaged or hostile file may state it.
    std::string huge = good;
    const std::size_t size = huge.find("ispe");
    ASSERT_NE(size, std::string::npos);
    // ispe is followed by four bytes of version and flags, then the big-endian 32-bit width and
    // height; 0x3E80 = 16000 replaces both.
    huge.replace(size + 8, 8, std::string("\0\0\x3e\x80\0\0\x3e\x80", 8)); // 16000 x 16000

    const struct {
        const char* Name;
        std::string Bytes;
        const char* Problem;
    } cases[] = {
        {"cut.heic", good.substr(0, good.size() / 2), "damaged or incomplete"},
        {"header.avif", good.substr(0, 40), "damaged or incomplete"},
        {"text.heif", "just some words", "HEIF or AVIF"},
        {"huge.heic", huge, "too large (16000 x 16000 pixels)"},
    };
    // Each message must name the file and contain the case's problem text; ADD_FAILURE lets the
    // loop go on to the remaining cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto file = dir / c.Name;
        fixtures::WriteBytes(file.string(), c.Bytes);
        try {
            DecodePictureFile(file);
            ADD_FAILURE() << "no error";
        } catch (const EImageError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.Problem), std::string::npos) << message;
        }
    }
}

} // namespace
