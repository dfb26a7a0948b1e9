/*
 * Tests runs that remake only what changed. A two-page gallery is created once in the fixture;
 * each step then changes a setting, a text, a picture or the saved run record, creates the site
 * again and compares the counts. The published files must always equal those of a fresh full run
 * into a new folder, ignoring the output manifest and the run record.
 */
#include "CreateRun.h"
#include "FileTree.h"
#include "Frames.h"
#include "OrientationTag.h"
#include "OutputManifest.h"
#include "PublishHarness.h"
#include "RunRecord.h"

#include <functional>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// A two-page gallery, created once; each test changes something and creates it again.
class IncrementalRunTest : public testing::Test, public PublishHarness {
public:
    // Writes a "Gold" frame of small JPEG pieces, adds pictures 1, 2, 3 and 13 at widths 121 to
    // 133, and creates the first site that later runs build on.
    IncrementalRunTest() {
        fs::create_directories(dir / "Frames" / "Gold");
        for (const char* piece : FramePieces)
            fixtures::WriteBytes(dir / "Frames" / "Gold" / piece,
                                 EncodeJpeg(fixtures::Pattern(8, 8), 80));
        for (const int number : {1, 2, 3, 13})
            AddPicture(number, 120 + number, 90, std::nullopt);
        texts.WriteString("Pic2", "Title1", "Harbour");
        Create(Site());
    }

    // Points the settings at the target and runs two workers over two pages. It returns the run's
    // counts of pages and pictures made. With "everything" set, every picture is made again.
    CreateRun::Made Create(const fs::path& target, bool everything = false) {
        settings.TargetDirectory = target.string();
        CreateRun::Inputs inputs{Inputs(2), {}, {}, dir / "home"};
        inputs.Everything = everything;
        inputs.Workers = 2;
        CreateRun run(std::move(inputs));
        run.Run();
        return run.Counts();
    }

    // The site as a fresh full run makes it, without the run's own bookkeeping.
    static std::map<std::string, std::string> Published(const fs::path& folder) {
        auto files = FileTree(folder);
        files.erase(OutputManifestName);
        files.erase(RunRecordName);
        return files;
    }
    void ExpectSameAsAFullRun() {
        // A new folder for each comparison, so no earlier full run can mix into this one.
        const fs::path fresh = dir / ("fresh" + std::to_string(++fullRuns));
        Create(fresh);
        EXPECT_EQ(Published(Site()), Published(fresh));
    }
    int fullRuns = 0;
};

} // namespace

// Changes add up in order, each on top of the last. Titles and texts remake no picture; colours,
// sizes, frame and style remake all four. After picture 2 is deleted and picture 4 is added, there
// are still four.
TEST_F(IncrementalRunTest, EveryChangeRemakesWhatItShapesAndTheSiteIsThatOfAFullRun) {
    struct Change {
        const char* What;
        std::function<void(IncrementalRunTest&)> Make;
        int Pictures; // made again
    };
    const Change changes[] = {
        // From here on the originals' ZIP is made too: its bytes are those of a full run.
        {"the originals download", [](auto& t) { t.settings.OriginalsDownload = true; }, 0},
        {"a title", [](auto& t) { t.texts.WriteString("Pic2", "Title1", "Lighthouse"); }, 0},
        {"a description", [](auto& t) { t.texts.WriteString("Pic13", "Description2", "Dunes"); },
         0},
        {"the page colour", [](auto& t) { t.settings.CenterColor = 0x00336699; }, 4},
        {"the menu colour", [](auto& t) { t.settings.LeftColor = 0x00996633; }, 4},
        {"a size", [](auto& t) { t.settings.MaxSmallWidth = "90"; }, 4},
        {"a frame",
         [](auto& t) {
             t.settings.PictureFrame = 1;
             t.settings.FrameName = "Gold";
         },
         4},
        {"a turned picture",
         [](auto& t) {
             // Replaces picture 3 with a copy tagged with orientation 6, so only that picture is
             // made again.
             const std::string turned = JpegWithOrientation(*t.store.PictureForPage(t.id, 3), 6);
             t.db.Execute("UPDATE Pics SET Pic = ? WHERE ProjectId = ? AND Num = 3",
                          {SqlBlob{turned}, t.id});
         },
         1},
        {"a deleted picture", [](auto& t) { t.store.DeletePicture(t.id, 2); }, 0},
        {"a new picture", [](auto& t) { t.AddPicture(4, 100, 100, std::nullopt); }, 1},
        {"the style", [](auto& t) { t.settings.PageStyle = 1; }, 4},
        {"a size of the modern pages", [](auto& t) { t.settings.MaxBigWidth = "300"; }, 4},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        change.Make(*this);
        const CreateRun::Made made = Create(Site());
        EXPECT_EQ(made.Pictures, change.Pictures);
        ExpectSameAsAFullRun();
    }
}

TEST_F(IncrementalRunTest, AnUnchangedGalleryTouchesNoFile) {
    // Takes the write time of each published file, leaving out the run's own bookkeeping files.
    const auto times = [&] {
        std::map<std::string, fs::file_time_type> found;
        for (const auto& entry : fs::recursive_directory_iterator(Site()))
            if (entry.is_regular_file() && entry.path().filename() != OutputManifestName &&
                entry.path().filename() != RunRecordName)
                found[entry.path().string()] = entry.last_write_time();
        return found;
    };
    const auto before = times();
    const CreateRun::Made made = Create(Site());
    EXPECT_EQ(made.Pages, 0);
    EXPECT_EQ(made.Pictures, 0);
    EXPECT_EQ(times(), before);
    // Asked to, every picture is made again: the same bytes, so still no file changes.
    EXPECT_EQ(Create(Site(), true).Pictures, 4);
    EXPECT_EQ(times(), before);
}

TEST_F(IncrementalRunTest, WhatTheRecordCannotVouchForIsMadeAgain) {
    const fs::path site = Site();
    const fs::path record = site / RunRecordName;
    // Keeps the first record. Damages that follow build on it even after later runs have written a
    // new one.
    const std::string written = fixtures::ReadBytes(record);
    struct Damage {
        const char* What;
        std::function<void()> Do;
        int Pictures;
    };
    // Damages add up in order. A record that cannot be trusted remakes all four pictures, while a
    // damaged or missing picture file remakes only its own picture.
    const Damage damages[] = {
        {"a record cut off", [&] { fixtures::WriteBytes(record, written.substr(0, 60)); }, 4},
        {"a record changed by hand",
         [&] {
             std::string changed = written;
             // Offset 6 past "page1/" is the "I" of "Image1.jpg", so the record now names
             // "page1/2mage1.jpg".
             changed[changed.find("page1/Image1.jpg") + 6] = '2';
             fixtures::WriteBytes(record, changed);
         },
         4},
        {"no record", [&] { fs::remove(record); }, 4},
        {"a picture file changed by hand",
         [&] { fixtures::WriteBytes(site / "page1/Image2_org.jpg", "not a photo"); }, 1},
        {"a thumbnail removed", [&] { fs::remove(site / "page2/tn_Image1.jpg"); }, 1},
        // A changed picture whose digest another program left in place is not trusted:
        // its triggers dropped it.
        {"a picture changed behind the program's back",
         [&] {
             const std::string thumb = EncodeJpeg(fixtures::Pattern(48, 36), 70);
             db.Execute("UPDATE Pics SET Thumb = ? WHERE ProjectId = ? AND Num = 1",
                        {SqlBlob{thumb}, id});
         },
         1},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.What);
        damage.Do();
        // Every run repairs the site, so the next damage starts from a site the record vouches
        // for.
        EXPECT_EQ(Create(site).Pictures, damage.Pictures);
        ExpectSameAsAFullRun();
    }
}
