// The create run with pictures exported on several threads: the same files in the same
// order as with one, Cancel and the first damaged picture as with one.
#include "CreateRun.h"
#include "FileTree.h"
#include "ImageError.h"
#include "PublishHarness.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class ParallelRunTest : public testing::Test, public PublishHarness {
protected:
    // Twelve detailed pictures of different shapes on one page, and one on page 2.
    ParallelRunTest() {
        for (int number = 1; number <= 12; ++number)
            AddPicture(number, 200 + 37 * number, 900 - 41 * number, std::nullopt);
        AddPicture(14, 640, 480, std::nullopt);
    }
    CreateRun::Inputs Run(int workers) {
        CreateRun::Inputs inputs{Inputs(2), {}, {}, dir / "home"};
        inputs.Workers = workers;
        return inputs;
    }
    std::map<std::string, std::string> Publish(int workers) {
        fs::remove_all(Site());
        CreateRun(Run(workers)).Run();
        return FileTree(Site());
    }
};

} // namespace

TEST_F(ParallelRunTest, AnyNumberOfWorkersWritesTheSameFilesInTheSameOrder) {
    settings.MaxBigWidth = "300";
    settings.MaxBigHeight = "240";
    const auto one = Publish(1);
    ASSERT_EQ(one.count("page1/Image12_org.jpg"), 1u);
    ASSERT_EQ(one.count("page2/tn_Image2.jpg"), 1u);
    // The manifest lists the files in the order they were written.
    for (int workers : {2, 4}) {
        const auto many = Publish(workers);
        EXPECT_EQ(many.size(), one.size()) << workers;
        for (const auto& [file, bytes] : one)
            EXPECT_TRUE(many.count(file) && many.at(file) == bytes) << workers << " " << file;
    }
}

TEST_F(ParallelRunTest, CancelStopsBetweenPicturesAndLeavesTheWorkersNothingToDo) {
    for (int workers : {1, 3}) {
        fs::remove_all(Site());
        int slots = 0;
        CreateRun::Inputs inputs = Run(workers);
        inputs.Cancelled = [&] { return ++slots > 5; };
        EXPECT_THROW(CreateRun(inputs).Run(), ECreateCancelled) << workers;
        // The five slots before Cancel are written, nothing of the slots after it.
        EXPECT_TRUE(fs::exists(Site() / "page1" / "Image5.jpg")) << workers;
        EXPECT_FALSE(fs::exists(Site() / "page1" / "Image6.jpg")) << workers;
        EXPECT_FALSE(fs::exists(Site() / "page1" / "Image7_org.jpg")) << workers;
    }
}

TEST_F(ParallelRunTest, ADamagedPictureIsReportedAloneAndTheOnesBeforeItAreWritten) {
    // Pictures 6 and 9 begin like JPEGs and break off.
    for (int number : {6, 9}) {
        const std::string whole = EncodeJpeg(fixtures::Pattern(400, 300), 90);
        store.StorePictureBlobs(id, number, whole.substr(0, whole.size() / 2),
                                store.ThumbForPage(id, number));
    }
    for (int workers : {1, 2, 4}) {
        fs::remove_all(Site());
        try {
            CreateRun(Run(workers)).Run();
            ADD_FAILURE() << "no error with " << workers;
        } catch (const EImageError& e) {
            const std::string text = e.what();
            EXPECT_EQ(text.rfind("Picture 6 cannot be published: ", 0), 0u) << text;
            EXPECT_EQ(text.find("Picture 9"), std::string::npos) << text;
        }
        EXPECT_TRUE(fs::exists(Site() / "page1" / "tn_Image5.jpg")) << workers;
        EXPECT_FALSE(fs::exists(Site() / "page1" / "Image6.jpg")) << workers;
        EXPECT_FALSE(fs::exists(Site() / "page1" / "Image7.jpg")) << workers;
    }
}
