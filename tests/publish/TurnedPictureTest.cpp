// A photo turned in the editor is published turned, by both page styles.
#include "CreateRun.h"
#include "LosslessTransform.h"
#include "PublishHarness.h"
#include "Transform.h"
#include "WebpCodec.h"

#include <functional>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// The empty fixture only joins gtest to the publishing harness.
class TurnedPictureTest : public testing::Test, public PublishHarness {};

// Red grows to the right and green downwards: any wrong turn changes most colours.
Bitmap Gradient(int width, int height) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = picture.Row(y) + 3 * x;
            pixel[0] = 60;
            // The divisions by height - 1 and width - 1 take the last row and column to exactly
            // 255. Both sides must therefore exceed 1.
            pixel[1] = static_cast<std::uint8_t>(255 * y / (height - 1));
            pixel[2] = static_cast<std::uint8_t>(255 * x / (width - 1));
        }
    return picture;
}

} // namespace

// The published files of a JPEG turned losslessly must match those made from the same raster
// turned in memory and re-encoded.
TEST_F(TurnedPictureTest, PublishedPicturesAreThoseOfTheTurnedPicture) {
    // Shrunk into every box, and no side a whole number of blocks.
    const std::string photo = EncodeJpeg(Gradient(1001, 601), 95);
    // The reference is turned from the decoded JPEG, not from the gradient, so both sides share
    // the first encoding's loss.
    Bitmap upright = DecodeJpeg(photo);
    struct Turn {
        PictureTurn Way;
        std::function<void(Bitmap&, Bitmap&)> Reference;
    };
    const Turn turns[] = {
        {PictureTurn::RotateRight, [](Bitmap& s, Bitmap& d) { RotateBitmap90(s, d, true); }},
        {PictureTurn::RotateLeft, [](Bitmap& s, Bitmap& d) { RotateBitmap90(s, d, false); }},
        {PictureTurn::FlipHorizontal, [](Bitmap& s, Bitmap& d) { FlipHorizontal(s, d); }},
        {PictureTurn::FlipVertical, [](Bitmap& s, Bitmap& d) { FlipVertical(s, d); }},
    };
    // Odd numbers hold the turned photo, the next even number the turned raster; the
    // thumbnails are made from them in publishing.
    int number = 1;
    for (const Turn& turn : turns) {
        // TurnJpegLossless returns something to dereference; the test assumes every turn succeeds.
        store.StorePictureRow(id, number++, *TurnJpegLossless(photo, turn.Way), "");
        Bitmap reference;
        turn.Reference(upright, reference);
        // Quality 100 keeps the reference's second encoding close to the turned raster.
        store.StorePictureRow(id, number++, EncodeJpeg(reference, 100), "");
    }
    settings.OutputQuality = "100";
    for (const int style : {0, 1}) {
        SCOPED_TRACE(style == 0 ? "classic" : "modern");
        settings.PageStyle = style;
        ASSERT_TRUE(CreateRun({Inputs(), {}, {}, dir / "home"}).Run().empty());
        // The slots visited are 1, 3, 5 and 7, since number is 9 after the four turns. Each is
        // compared with the next, even slot.
        for (int slot = 1; slot < number; slot += 2) {
            const auto file = [](const char* prefix, int n, const char* suffix) {
                return "page1/" + std::string(prefix) + std::to_string(n) + suffix;
            };
            std::vector<std::pair<const char*, const char*>> files = {{"Image", "_org.jpg"},
                                                                      {"Image", ".jpg"}};
            if (style == 0)
                files.push_back({"tn_Image", ".jpg"});
            for (const auto& [prefix, suffix] : files) {
                SCOPED_TRACE(file(prefix, slot, suffix));
                // The mean difference over the whole picture must stay under 2.0. A wrong turn
                // moves most gradient colours much further than that.
                EXPECT_LT(fixtures::MeanDifference(Picture(file(prefix, slot, suffix)),
                                                   Picture(file(prefix, slot + 1, suffix))),
                          2.0);
            }
            if (style == 1)
                for (const char* suffix : {"_org.webp", ".webp"}) {
                    // For WebP only the sizes are compared, so a turn that swaps width and height
                    // is still caught.
                    const auto size = [&](int n) {
                        return ReadWebpSize(fixtures::ReadBytes(Site() / file("Image", n, suffix)));
                    };
                    EXPECT_EQ(size(slot).Width, size(slot + 1).Width);
                    EXPECT_EQ(size(slot).Height, size(slot + 1).Height);
                }
        }
    }
}
