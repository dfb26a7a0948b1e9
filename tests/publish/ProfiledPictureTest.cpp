// Photos with an embedded colour profile are published in sRGB, without the profile;
// photos without a usable one exactly as before.
#include "AreaAverage.h"
#include "ColorFixtures.h"
#include "ColorProfile.h"
#include "CreateRun.h"
#include "PublishHarness.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

using namespace picturon;

namespace {

class ProfiledPictureTest : public testing::Test, public PublishHarness {
protected:
    Bitmap Webp(const std::string& file) {
        const std::string bytes = fixtures::ReadBytes(Site() / file);
        int width = 0, height = 0;
        std::uint8_t* pixels = WebPDecodeBGR(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size(), &width, &height);
        if (!pixels)
            return {};
        Bitmap picture(width, height);
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + static_cast<std::size_t>(y) * width * 3, width * 3,
                        picture.Row(y));
        WebPFree(pixels);
        return picture;
    }

    void Publish(int style) {
        settings.PageStyle = style;
        ASSERT_TRUE(CreateRun({Inputs(), {}, {}, dir / "home"}).Run().empty());
    }
};

// Smooth, so the codecs' loss stays small, and of colours that stay inside sRGB when
// converted: where a conversion clips, JPEG's ringing would be clipped too and move the
// colour of a whole area.
Bitmap Colorful(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Row(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(110 + 80 * (x + y) / (width + height));
            pixel[1] = static_cast<std::uint8_t>(110 + 80 * y / height);
            pixel[2] = static_cast<std::uint8_t>(110 + 80 * x / width);
        }
    return picture;
}

// Colour differences (CIEDE2000) of areas of 8 x 8 pixels, JPEG's blocks: what JPEG and
// WebP lose in single pixels at the highest quality would otherwise hide the colours' own.
fixtures::ColorDistance RegionDeltaE(const Bitmap& a, const Bitmap& b) {
    const auto regions = [](const Bitmap& picture) {
        return ShrinkAreaAverage(picture, picture.Width() / 8, picture.Height() / 8);
    };
    return fixtures::DeltaE(regions(a), regions(b));
}

Bitmap Crop(const Bitmap& picture, int left, int top, Size size) {
    Bitmap part(size.Width, size.Height);
    for (int y = 0; y < size.Height; ++y)
        std::copy_n(picture.Row(top + y) + 3 * left, 3 * size.Width, part.Row(y));
    return part;
}

Bitmap DecodeJpegShrunk(const std::string& jpeg, Size size) {
    TJPEGImage picture;
    picture.LoadFromBytes(jpeg);
    return picture.ShrunkTo(size.Width, size.Height);
}

std::string File(int slot, const char* suffix, const char* prefix = "Image") {
    return "page1/" + std::string(prefix) + std::to_string(slot) + suffix;
}

} // namespace

// What publishing shows of each photo with a profile is compared with the test's own
// conversion of its pixels, shrunk to the published size; a classic page pads it.
TEST_F(ProfiledPictureTest, PublishedColoursAreTheProfilesColoursInSrgb) {
    const std::string plain = EncodeJpeg(Colorful(1000, 750), 95);
    const Bitmap decoded = DecodeJpeg(plain);
    const std::string profiles[] = {fixtures::DisplayP3Profile(), fixtures::AdobeRgbProfile()};
    for (int number = 1; number <= 2; ++number)
        store.StorePictureRow(id, number, fixtures::WithJpegProfile(plain, profiles[number - 1]),
                              "");
    settings.OutputQuality = "100";
    // WebP's own loss at quality 100 reaches a difference of 2.1 in places on this picture even
    // without a profile: there the areas are held to their mean.
    const auto compare = [&](const Bitmap& published, int number, bool webp = false) {
        const Bitmap reference = fixtures::ReferenceToSrgb(decoded, profiles[number - 1]);
        const Size size =
            FitSize(reference.Width(), reference.Height(), static_cast<unsigned>(published.Width()),
                    static_cast<unsigned>(published.Height()));
        const Bitmap shown = Crop(published, (published.Width() - size.Width) / 2,
                                  (published.Height() - size.Height) / 2, size);
        const Bitmap expected = ShrinkAreaAverage(reference, size.Width, size.Height);
        const fixtures::ColorDistance unconverted =
            RegionDeltaE(DecodeJpegShrunk(plain, size), expected);
        ASSERT_TRUE(unconverted.Max > 3 && unconverted.Mean > 1.5) << "the profile changes little";
        const fixtures::ColorDistance distance = RegionDeltaE(shown, expected);
        if (webp)
            EXPECT_LT(distance.Mean, 1);
        else
            EXPECT_LT(distance.Max, 2);
    };
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style == 0 ? "classic" : "modern");
        Publish(style);
        for (int number = 1; number <= 2; ++number) {
            std::vector<std::pair<const char*, const char*>> files = {{"Image", "_org.jpg"},
                                                                      {"Image", ".jpg"}};
            if (style == 0)
                files.push_back({"tn_Image", ".jpg"});
            for (const auto& [prefix, suffix] : files) {
                SCOPED_TRACE(File(number, suffix, prefix));
                EXPECT_TRUE(
                    JpegColorProfile(fixtures::ReadBytes(Site() / File(number, suffix, prefix)))
                        .empty());
                compare(Picture(File(number, suffix, prefix)), number);
            }
            if (style == 1)
                for (const char* suffix : {"_org.webp", ".webp"}) {
                    SCOPED_TRACE(File(number, suffix));
                    compare(Webp(File(number, suffix)), number, true);
                }
        }
    }
}

TEST_F(ProfiledPictureTest, PhotosWithoutAUsableProfilePublishByteForByteAsWithoutOne) {
    const std::string plain = EncodeJpeg(Colorful(1000, 700), 90);
    const std::string p3 = fixtures::DisplayP3Profile();
    const std::string photos[] = {
        plain,
        fixtures::WithJpegProfile(plain, fixtures::SrgbProfile()),
        fixtures::WithJpegProfile(plain, std::string(700, '\x5A')),
        fixtures::WithJpegProfile(plain, p3.substr(0, p3.size() - 40)),
    };
    for (std::size_t i = 0; i < std::size(photos); ++i)
        store.StorePictureRow(id, static_cast<int>(i) + 1, photos[i], "");
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style == 0 ? "classic" : "modern");
        Publish(style);
        std::vector<const char*> suffixes = {"_org.jpg", ".jpg"};
        if (style == 1)
            suffixes.insert(suffixes.end(), {"_org.webp", ".webp"});
        for (int slot = 2; slot <= static_cast<int>(std::size(photos)); ++slot)
            for (const char* suffix : suffixes) {
                SCOPED_TRACE(File(slot, suffix));
                EXPECT_EQ(fixtures::ReadBytes(Site() / File(slot, suffix)),
                          fixtures::ReadBytes(Site() / File(1, suffix)));
            }
    }
}
