/*
 * Checks CellPreviews and CellPreviewJob. For each cell, CellPreviews holds the picture it shows
 * and the preview size, hands out each request once, and keeps made previews within a byte budget.
 * Results come back through Made or Failed, keyed by gallery, number, marker and pixels, and Shown
 * gives a cell's preview only while that key still matches the cell. CellPreviewJob makes the
 * previews from the pictures the editor harness stores in a real database.
 */
#include "CellPreviews.h"

#include "AreaAverage.h"
#include "CellPreviewJob.h"
#include "ColorFixtures.h"
#include "ColorProfile.h"
#include "EditorHarness.h"
#include "JpegImage.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// Every test picture lies in gallery G1 of one database. The marker tells two states of the same
// numbered picture apart.
CellPicture Picture(int number, const std::string& marker = "a") {
    return {"/data/Picturon.db", "G1", number, marker};
}

PreviewKey Key(int number, int pixels, const std::string& marker = "a") {
    return {"G1", number, marker, pixels};
}

std::vector<PreviewKey> Keys(const std::vector<PreviewRequest>& requests) {
    std::vector<PreviewKey> keys;
    for (const auto& request : requests)
        keys.push_back(request.Key);
    return keys;
}

} // namespace

TEST(CellPreviewsTest, CellsLargerThanTheThumbnailAskOnceForTheirPreviewAndShowIt) {
    CellPreviews previews;
    previews.SetPicture(1, Picture(1));
    previews.SetPicture(3, Picture(3));
    previews.SetPicture(2, std::nullopt); // empty or damaged
    // At the thumbnail's size the cells show the thumbnails themselves.
    EXPECT_TRUE(previews.TakeRequests().empty());
    EXPECT_EQ(previews.Shown(1), nullptr);

    previews.SetPixels(96);
    const auto requests = previews.TakeRequests();
    // Cell 2 holds no picture, so only cells 1 and 3 ask, in cell order.
    EXPECT_EQ(Keys(requests), (std::vector{Key(1, 96), Key(3, 96)}));
    EXPECT_EQ(requests.front().Database, "/data/Picturon.db");
    EXPECT_TRUE(previews.TakeRequests().empty()); // asked already
    EXPECT_EQ(previews.Shown(1), nullptr);        // the thumbnail until the preview comes

    // Made returns the cells that now show the result: only cell 1, whose key matches. Cell 3
    // keeps waiting.
    EXPECT_EQ(previews.Made(Key(1, 96), Bitmap(96, 72)), std::vector{1});
    ASSERT_NE(previews.Shown(1), nullptr);
    EXPECT_EQ(previews.Shown(1)->Width(), 96);
    EXPECT_EQ(previews.Shown(3), nullptr);
}

// After each change the late result for the old key is not shown, and the cell asks for its new
// key. The result is kept when the old key can come back (another marker or page), but not when
// only the size changed.
TEST(CellPreviewsTest, AResultThatCameTooLateIsNotShown) {
    struct Case {
        const char* change;
        std::function<void(CellPreviews&)> apply;
        PreviewKey asked; // what the cell asks for afterwards
        bool keptForLater;
    };
    const Case cases[] = {
        {"picture rotated", [](CellPreviews& p) { p.SetPicture(1, Picture(1, "b")); },
         Key(1, 96, "b"), true},
        {"another page", [](CellPreviews& p) { p.SetPicture(1, Picture(13)); }, Key(13, 96), true},
        {"another size", [](CellPreviews& p) { p.SetPixels(120); }, Key(1, 120), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        CellPreviews previews;
        previews.SetPixels(96);
        previews.SetPicture(1, Picture(1));
        ASSERT_EQ(previews.TakeRequests().size(), 1u);
        c.apply(previews);
        EXPECT_TRUE(previews.Made(Key(1, 96), Bitmap(96, 96)).empty());
        EXPECT_EQ(previews.Shown(1), nullptr);
        EXPECT_EQ(Keys(previews.TakeRequests()), std::vector{c.asked});
        EXPECT_EQ(previews.KeptCount(), c.keptForLater ? 1u : 0u);
    }
    // Back on the first page, its preview shows at once, without asking again.
    CellPreviews previews;
    // Cell 1 moves to picture 13 before the preview of picture 1 arrives. The kept result then
    // shows as soon as cell 1 holds picture 1 again.
    previews.SetPixels(96);
    previews.SetPicture(1, Picture(1));
    previews.TakeRequests();
    previews.SetPicture(1, Picture(13));
    previews.Made(Key(1, 96), Bitmap(96, 96));
    previews.SetPicture(1, Picture(1));
    EXPECT_NE(previews.Shown(1), nullptr);
    EXPECT_EQ(Keys(previews.TakeRequests()), std::vector<PreviewKey>{});
}

// A failed key is not asked again when the worker ends, but an unanswered one is. Picture 2 goes
// unanswered twice, so it is asked once more alongside picture 1, which is retried only because
// its picture was set anew.
TEST(CellPreviewsTest, FailedAndUnansweredPreviewsAreAskedAgainOnlyWhenThatCanHelp) {
    CellPreviews previews;
    previews.SetPixels(96);
    previews.SetPicture(1, Picture(1));
    previews.SetPicture(2, Picture(2));
    ASSERT_EQ(previews.TakeRequests().size(), 2u);
    previews.Failed(Key(1, 96));
    // The worker was stopped before it reached picture 2.
    previews.WorkerEnded();
    EXPECT_EQ(Keys(previews.TakeRequests()), std::vector{Key(2, 96)});
    previews.WorkerEnded();
    // The damaged picture is tried again when its page is loaded anew.
    previews.SetPicture(1, Picture(1));
    EXPECT_EQ(Keys(previews.TakeRequests()), (std::vector{Key(1, 96), Key(2, 96)}));
}

// The budget fits two 100 × 100 previews. Making the third, picture 1, drops the least recently
// used one, picture 13, while 14 stays.
TEST(CellPreviewsTest, TheLeastRecentlyUsedPreviewsGoFirstButNeverOneShown) {
    const std::size_t one = Bitmap(100, 100).ByteSize();
    CellPreviews previews(2 * one);
    previews.SetPixels(100);
    for (int number : {13, 14, 1}) { // pages 2 and 1
        previews.SetPicture(1, Picture(number));
        previews.TakeRequests();
        previews.Made(Key(number, 100), Bitmap(100, 100));
    }
    EXPECT_EQ(previews.KeptCount(), 2u);
    EXPECT_NE(previews.Shown(1), nullptr);
    previews.SetPicture(1, Picture(14));
    EXPECT_NE(previews.Shown(1), nullptr);
    previews.SetPicture(1, Picture(13));
    EXPECT_EQ(previews.Shown(1), nullptr);

    // Twelve shown previews stay, whatever the budget.
    CellPreviews tight(one);
    // The budget fits one preview, yet all twelve cells get and keep theirs.
    tight.SetPixels(100);
    for (int cell = 1; cell <= 12; ++cell)
        tight.SetPicture(cell, Picture(cell));
    for (const auto& request : tight.TakeRequests())
        tight.Made(request.Key, Bitmap(100, 100));
    for (int cell = 1; cell <= 12; ++cell)
        EXPECT_NE(tight.Shown(cell), nullptr) << cell;
}

namespace {

// Joins the editor harness to the fixture so that job tests can store pictures through the editor.
// Run makes and runs a job with a callback that ignores its int argument, and returns one optional
// preview per result.
class CellPreviewJobTest : public testing::Test, public EditorHarness {
protected:
    // Runs one job for the requests; each result's preview, none where none was made.
    std::vector<std::optional<Bitmap>> Run(std::vector<PreviewRequest> requests) {
        CellPreviewJob job(std::move(requests));
        job.Run([](int) {});
        std::vector<std::optional<Bitmap>> previews;
        for (auto& result : job.TakeResults())
            previews.push_back(std::move(result.Preview));
        return previews;
    }

    // Builds the request from what the fake window shows for the cell, so its marker is the one
    // the editor gave the current picture. at() throws if the cell was never filled.
    PreviewRequest Request(int cell, int pixels) {
        const CellPicture& picture = window.cellPictures.at(cell);
        return {{picture.Gallery, picture.Number, picture.Marker, pixels}, picture.Database};
    }
};

} // namespace

TEST_F(CellPreviewJobTest, PreviewsAreMadeFromTheStoredPictureAsItIsNow) {
    NewGallery("Harbour");
    editor.OpenPictureFiles({Jpeg("wide.jpg", 400, 300)});
    const auto stored = state.Store().SelectPicture(state.GalleryId, 1);
    TJPEGImage picture;
    picture.LoadFromBytes(stored->Pic);

    // Fitted into the cell's pixels from the picture, never enlarged.
    const PreviewRequest before = Request(1, 200);
    // At 200, the 400 × 300 picture becomes 200 × 150, equal pixel for pixel to the stored picture
    // shrunk the same way. At 600 it stays 400 wide.
    auto previews = Run({before, Request(1, 600)});
    ASSERT_EQ(previews.size(), 2u);
    ASSERT_TRUE(previews[0]);
    EXPECT_EQ(fixtures::MeanDifference(*previews[0], picture.ShrunkTo(200, 150)), 0);
    ASSERT_TRUE(previews[1]);
    EXPECT_EQ(previews[1]->Width(), 400);

    // A turn gives the cell a new marker; the old one no longer matches what is stored.
    editor.TransformPicture("RR");
    EXPECT_NE(window.cellPictures.at(1).Marker, before.Key.Marker);
    // The request made before the turn gets no preview. The new one fits the turned 300 × 400
    // picture into 200 as 150 × 200.
    previews = Run({before, Request(1, 200)});
    EXPECT_FALSE(previews[0]);
    ASSERT_TRUE(previews[1]);
    EXPECT_EQ(previews[1]->Width(), 150);
    EXPECT_EQ(previews[1]->Height(), 200);
}

// A stored blob that is not a picture, and a database file that does not exist, each give an empty
// result without throwing. The valid request in the same job still gets its preview.
TEST_F(CellPreviewJobTest, WhatCannotBeReadGivesNoPreviewAndNoError) {
    NewGallery("Damaged");
    editor.OpenPictureFiles({Jpeg("one.jpg"), Jpeg("two.jpg")});
    editor.LoadPageThumbs();
    const auto thumb = state.Store().SelectPicture(state.GalleryId, 2)->Thumb;
    state.Store().StorePictureBlobs(state.GalleryId, 2, "not a picture", thumb);
    PreviewRequest missingFile = Request(1, 100);
    missingFile.Database = dir / "gone.db";
    const auto previews = Run({Request(2, 100), missingFile, Request(1, 100)});
    ASSERT_EQ(previews.size(), 3u);
    EXPECT_FALSE(previews[0]);
    EXPECT_FALSE(previews[1]);
    EXPECT_TRUE(previews[2]);

    // A job cancelled before it starts makes nothing.
    CellPreviewJob cancelled({Request(1, 100)});
    cancelled.Cancel();
    cancelled.Run([](int) {});
    EXPECT_TRUE(cancelled.TakeResults().empty());
}

// A phone's photo keeps its profile where it is stored, so publishing can convert it;
// what the editor shows of it is already in sRGB.
TEST_F(CellPreviewJobTest, APhotosProfileColoursAreShownInSrgb) {
    // Each channel runs smoothly across the picture and stays between 60 and 209, so the profile
    // has varied colours to move.
    Bitmap colours(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            std::uint8_t* pixel = colours.Row(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(60 + x / 4);
            pixel[1] = static_cast<std::uint8_t>(60 + y / 2);
            pixel[2] = static_cast<std::uint8_t>(200 - x / 4);
        }
    const std::string plain = EncodeJpeg(colours, 95);
    const std::string profile = fixtures::DisplayP3Profile();
    const std::string file = fixtures::WithJpegProfile(plain, profile);
    fixtures::WriteBytes(dir / "phone.jpg", file);
    NewGallery("Phone");
    editor.OpenPictureFiles({dir / "phone.jpg"});
    const auto stored = state.Store().SelectPicture(state.GalleryId, 1);
    EXPECT_EQ(stored->Pic, file);
    EXPECT_TRUE(JpegColorProfile(stored->Thumb).empty());

    const Bitmap reference = fixtures::ReferenceToSrgb(DecodeJpeg(plain), profile);
    const auto previews = Run({Request(1, 200)});
    ASSERT_TRUE(previews.at(0));
    // The reference applies the profile and is then shrunk by area average to the same 200 × 150.
    // Every pixel must differ from it by less than 2 in DeltaE.
    EXPECT_LT(fixtures::DeltaE(*previews[0], ShrinkAreaAverage(reference, 200, 150)).Max, 2);
    // The thumbnail went through JPEG once more, small: its colours are held to their
    // mean, which the profile moves by 2.6.
    TJPEGImage thumb;
    thumb.LoadFromBytes(stored->Thumb);
    EXPECT_LT(fixtures::DeltaE(thumb.ToBitmap(),
                               ShrinkAreaAverage(reference, thumb.Width(), thumb.Height()))
                  .Mean,
              1);
}
