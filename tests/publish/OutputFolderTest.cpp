/*
 * Tests how a create run treats its target folder. It writes into a folder of foreign files only
 * after confirmation, lists every file it wrote in a manifest, and on a later run removes only the
 * listed files that are gallery output names and no longer needed. Files the user placed are
 * always kept. The fixture adds to PublishHarness helpers that place user files, compare the
 * manifest with the output found on disk, and record progress. OutputFolder's streamed writes and
 * IsGalleryOutputName are also tested directly.
 */
#include "ContentDigest.h"
#include "CreateRun.h"
#include "FileTree.h"
#include "Frames.h"
#include "OutputManifest.h"
#include "PublishHarness.h"
#include "RunRecord.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Files a user keeps in the folder, several of them with names close to the gallery's.
const std::map<std::string, std::string> UserFiles = {
    {"page1/holiday/IMG_0001.jpg", "photo"},
    {"page1/my-thesis.odt", "thesis"},
    {"page2/mine.txt", "mine"},
    {"index10.html", "index10"},
    {"pageB12.html", "pageB12"},
    {"pageA5.html", "pageA5"},
    {"notes.txt", "notes"},
    {"bgPic.jpg", "my background"},
    {"Language1.jpg", "my flag"},
    {"frame/mine.txt", "frame notes"},
};

// PublishHarness supplies the store, settings, dir and Site(); placed is what tells the user's
// files apart from output, so PlaceUserFiles must run before any check that uses it.
class OutputFolderTest : public testing::Test, public PublishHarness {
protected:
    // Inputs for a run over the given number of pages, with the home at dir/"home"; each reported
    // percent is appended to progress.
    CreateRun::Inputs Run(int pages) {
        CreateRun::Inputs inputs{Inputs(pages), {}, {}, dir / "home"};
        inputs.Progress = [this](int percent) { progress.push_back(percent); };
        return inputs;
    }

    // Writes the files under Site() and adds them to placed, which grows over calls; a name
    // already placed keeps its first bytes.
    void PlaceUserFiles(const std::map<std::string, std::string>& files = UserFiles) {
        for (const auto& [name, bytes] : files)
            PlaceFile(Site(), name, bytes);
        placed.insert(files.begin(), files.end());
    }

    // ASSERT stops at the first missing file, so a second failure does not hide behind it.
    void ExpectUserFilesKept() {
        const auto files = FileTree(Site());
        for (const auto& [name, bytes] : placed) {
            const auto found = files.find(name);
            ASSERT_NE(found, files.end()) << name;
            EXPECT_EQ(found->second, bytes) << name;
        }
    }

    // A missing or unreadable manifest fails the test and yields an empty set.
    std::set<std::string> Manifest() {
        const auto listed = ReadOutputManifest(Site());
        EXPECT_TRUE(listed);
        return listed ? std::set<std::string>(listed->begin(), listed->end())
                      : std::set<std::string>();
    }

    // The files on disk that are neither the manifest, the run record nor the user's.
    std::set<std::string> OutputOnDisk() {
        std::set<std::string> output;
        // FileTree maps each file's name, relative to the folder, to its bytes.
        for (const auto& [name, bytes] : FileTree(Site()))
            if (name != OutputManifestName && name != RunRecordName && !placed.contains(name))
                output.insert(name);
        return output;
    }

    // Every user file placed so far, by relative name, with its bytes.
    std::map<std::string, std::string> placed;
    // Every percent reported by a run, in order; back() is the last one.
    std::vector<int> progress;
};

// Matches ".picturon-tmp" anywhere in the name, as in the leftovers the tests write.
bool IsTemporary(const std::string& name) {
    return name.find(".picturon-tmp") != std::string::npos;
}

} // namespace

// The same folder of user files is tried three ways. With no Confirm callback, or with the answer
// no, Run throws EForeignTargetFolder and the tree stays byte for byte as before. With yes, the
// question is asked exactly once and names the folder.
TEST_F(OutputFolderTest, AFolderOfOtherFilesIsWrittenOnlyWhenConfirmedAndLosesNothing) {
    AddPicture(1, 60, 40);
    AddPicture(2, 60, 40);
    PlaceUserFiles();
    const auto before = FileTree(Site());

    struct Case {
        const char* name;
        std::optional<bool> answer; // none: no one to ask
    };
    for (const Case& c : {Case{"nobody asked", std::nullopt}, Case{"answered no", false},
                          Case{"answered yes", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        CreateRun::Inputs inputs = Run(1);
        // Confirm stays unset for the "nobody asked" case.
        if (c.answer)
            inputs.Confirm = [&](const std::string& question) {
                asked.push_back(question);
                return *c.answer;
            };
        // Covers both the missing answer and false.
        if (c.answer != true) {
            EXPECT_THROW(CreateRun(inputs).Run(), EForeignTargetFolder);
            EXPECT_EQ(FileTree(Site()), before); // nothing written, nothing removed
            continue;
        }
        CreateRun(inputs).Run();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find(Site().string()), std::string::npos) << asked[0];
        ExpectUserFilesKept();
        // With a single page both pictures go to page1.
        EXPECT_TRUE(fs::is_regular_file(Site() / "page1/Image2_org.jpg"));
        EXPECT_EQ(Manifest(), OutputOnDisk());
    }

    // The folder is known now: the next run asks nothing and still keeps the user's files.
    CreateRun(Run(1)).Run();
    // Run(1) sets no Confirm, so this run passing shows that the manifest alone marks the folder
    // as the gallery's.
    ExpectUserFilesKept();
    EXPECT_EQ(Manifest(), OutputOnDisk());
}

// The first run uses a frame, two flags and a background, and the second uses none of them; every
// file only the first wrote must go, and nothing else.
TEST_F(OutputFolderTest, ASmallerSecondRunRemovesExactlyTheFilesTheFirstWroteAndNoLongerNeeds) {
    fs::create_directories(dir / "Frames" / "Gold");
    for (const char* piece : FramePieces)
        fixtures::WriteBytes(dir / "Frames" / "Gold" / piece,
                             EncodeJpeg(fixtures::Pattern(8, 8), 80));
    for (int number : {2, 13})
        AddPicture(number, 60, 40);
    AddPicture(1, 600, 400);
    settings.PictureFrame = 1;
    settings.LanguageIcon1 = 3;
    settings.LanguageIcon2 = 4;
    settings.Background = 1;
    settings.BackgroundPicture.LoadFromBytes(EncodeJpeg(fixtures::Pattern(16, 16), 80));
    // Number 13 becomes page2's first picture, which is why page2/tn_Image1.jpg is expected.
    CreateRun(Run(2)).Run();
    const std::set<std::string> first = Manifest();
    EXPECT_EQ(first, OutputOnDisk());
    for (const char* file :
         {"pageB2.html", "page2/tn_Image1.jpg", "frame/br.jpg", "bgPic.jpg", "Language2.jpg"})
        EXPECT_TRUE(first.contains(file)) << file;

    // Between the runs the user adds files, and a killed run left temporary files.
    PlaceUserFiles({{"page1/holiday/IMG_0001.jpg", "photo"},
                    {"page1/my-thesis.odt", "thesis"},
                    {"page2/mine.txt", "mine"},
                    {"index10.html", "index10"},
                    {"notes.txt", "notes"}});
    // The manifest never listed these temporary names, yet the second run must remove them.
    for (const char* leftover : {".index.html.picturon-tmp", "page1/.Image1.jpg.picturon-tmp"})
        fixtures::WriteBytes(Site() / leftover, "cut off");

    // Picture 2 is removed and the frame, the second language and the background are turned off;
    // picture 1 is capped at width 300.
    store.DeletePicture(id, 2);
    settings.PictureFrame = 0;
    settings.UseLanguage = 1;
    settings.Background = 0;
    settings.MaxBigWidth = "300";
    CreateRun(Run(1)).Run();
    EXPECT_EQ(Picture("page1/Image1_org.jpg").Width(), 300); // made anew, not kept from before
    // Only the index page, the blank thumbnail and picture 1's three files remain; no
    // second-language or frame files.
    const std::set<std::string> second = {"index.html", "tn_blank.jpg", "page1/Image1.jpg",
                                          "page1/Image1_org.jpg", "page1/tn_Image1.jpg"};
    EXPECT_EQ(Manifest(), second);
    EXPECT_EQ(OutputOnDisk(), second); // the leftovers and the stale files are gone
    ExpectUserFilesKept();
    // A folder that only gallery files emptied is removed; one that still holds a user's file
    // stays.
    EXPECT_FALSE(fs::exists(Site() / "frame"));      // emptied, so removed
    EXPECT_TRUE(fs::is_directory(Site() / "page2")); // holds the user's file
}

// Each listed entry escapes the folder, is absolute, uses "." or "..", names a folder, or is not a
// gallery output name, except page3/Image1.jpg, which resolves through a link to a folder outside.
TEST_F(OutputFolderTest, ACraftedManifestRemovesNothingButGalleryFiles) {
    AddPicture(1, 60, 40);
    PlaceFile(dir.Path(), "outside.txt", "outside");
    PlaceFile(dir.Path(), "elsewhere/Image1.jpg", "linked");
    PlaceFile(dir.Path(), "elsewhere/.Image1.jpg.picturon-tmp", "linked too");
    PlaceUserFiles();
    fs::create_directory_symlink(dir / "elsewhere", Site() / "page3");
    PlaceFile(Site(), OutputManifestName,
              std::string(OutputManifestHeader) + "\n../outside.txt\n" +
                  (dir / "outside.txt").string() +
                  "\n/etc/hostname\nnotes.txt\npage1/../notes.txt\n./notes.txt\npage1\nframe\n"
                  "page1/holiday/IMG_0001.jpg\npage1/my-thesis.odt\nindex10.html\npageB12.html\n"
                  "page3/Image1.jpg\n\n");
    // Reading drops all these entries but one, so only what is shown here could ever be removed.
    EXPECT_EQ(ReadOutputManifest(Site()), std::vector<std::string>{"page3/Image1.jpg"});
    const auto outside = FileTree(dir / "elsewhere");

    CreateRun(Run(1)).Run(); // the folder has a manifest: nothing to confirm
    ExpectUserFilesKept();
    EXPECT_EQ(fixtures::ReadBytes(dir / "outside.txt"), "outside");
    EXPECT_EQ(FileTree(dir / "elsewhere"), outside);
    // The link itself is kept, and the files behind it, including the temporary-named one, are
    // untouched.
    EXPECT_TRUE(fs::is_symlink(Site() / "page3"));
    EXPECT_TRUE(fs::is_regular_file("/etc/hostname"));
}

TEST_F(OutputFolderTest, ACancelledRunStopsBetweenSlotsAndItsManifestListsWhatItWrote) {
    for (int number : {1, 2, 3})
        AddPicture(number, 60, 40);
    settings.UseLanguage = 1;
    int asked = 0;
    CreateRun::Inputs inputs = Run(1);
    // Cancelled is asked once per slot before starting it, and answers yes from the fourth call.
    inputs.Cancelled = [&] { return ++asked > 3; };
    try {
        CreateRun(inputs).Run();
        FAIL();
    } catch (const ECreateCancelled& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Creating the gallery was cancelled; ", 0), 0u)
            << e.what();
    }
    // Four calls: three slots finished, then cancelled before the fourth.
    EXPECT_EQ(asked, 4);
    // Three of twelve slots: 3 × 100 / 12 = 25.
    EXPECT_EQ(progress.back(), 25); // three of twelve slots
    const std::set<std::string> written = OutputOnDisk();
    EXPECT_EQ(Manifest(), written);
    // The finished slots are the three pictures, each with its big image, _org and thumbnail; no
    // page has been written yet.
    EXPECT_EQ(written, (std::set<std::string>{
                           "page1/Image1.jpg", "page1/Image1_org.jpg", "page1/tn_Image1.jpg",
                           "page1/Image2.jpg", "page1/Image2_org.jpg", "page1/tn_Image2.jpg",
                           "page1/Image3.jpg", "page1/Image3_org.jpg", "page1/tn_Image3.jpg"}));
    // Stopping between slots leaves no half-written file behind.
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), IsTemporary));
}

// WriteStreamed returns Changed, Size and Digest, and replaces the file only when the bytes
// differ.
TEST_F(OutputFolderTest, AFileWrittenInPiecesIsReplacedOnlyWholeAndOnlyWhenItsBytesChanged) {
    OutputFolder output(Site());
    // Pieces of odd sizes across the writer's buffer: the digest is that of all the bytes.
    std::string bytes;
    // 5 << 19 is 2,621,440 bytes, written in 4093-byte pieces plus a shorter last one.
    for (int i = 0; bytes.size() < (5u << 19); ++i)
        bytes += std::to_string(i * 7919) + ' ';
    const auto inPieces = [&](const OutputFolder::Writer& write) {
        for (std::size_t at = 0; at < bytes.size(); at += 4093)
            write(std::string_view(bytes).substr(at, 4093));
    };
    auto written = output.WriteStreamed(OriginalsArchiveName, inPieces);
    EXPECT_TRUE(written.Changed);
    EXPECT_EQ(written.Size, bytes.size());
    EXPECT_EQ(written.Digest, DigestOf(bytes));
    EXPECT_EQ(fixtures::ReadBytes(Site() / OriginalsArchiveName), bytes);
    const auto stamp = fs::last_write_time(Site() / OriginalsArchiveName);
    // The same bytes again: Changed is false and the file's time stays, so the file was not
    // replaced.
    written = output.WriteStreamed(OriginalsArchiveName, inPieces);
    EXPECT_FALSE(written.Changed);
    EXPECT_EQ(fs::last_write_time(Site() / OriginalsArchiveName), stamp);

    // The producer throws after writing every byte: the Error passes through, the old file stays
    // whole, no temporary file is left, and the manifest still lists the name.
    EXPECT_THROW(output.WriteStreamed(OriginalsArchiveName,
                                      [&](const OutputFolder::Writer& write) {
                                          write(bytes);
                                          throw Error("The photo cannot be read.");
                                      }),
                 Error);
    EXPECT_EQ(fixtures::ReadBytes(Site() / OriginalsArchiveName), bytes);
    for (const auto& [name, content] : FileTree(Site()))
        EXPECT_FALSE(IsTemporary(name)) << name;
    EXPECT_TRUE(Manifest().contains(OriginalsArchiveName));
}

// The cases put the edges at: index and index2; pageA from 2 and pageB up to 6; page1 to page6;
// Image1 to Image12 with no leading zero; Language2 but not Language3; only the named frame
// pieces; and originals.zip only at the top.
TEST(OutputManifestTest, OnlyTheGallerysOwnNamesAreOutput) {
    for (const char* name :
         {"index.html", "index2.html", "pageA2.html", "pageB6.html", "page1/Image1.jpg",
          "page6/Image12_org.jpg", "page3/tn_Image10.jpg", "tn_blank.jpg", "bgPic.jpg",
          "Language2.jpg", "frame/tl.jpg", "frame/br.jpg", "originals.zip"})
        EXPECT_TRUE(IsGalleryOutputName(name)) << name;
    for (const char* name : {"",
                             "index3.html",
                             "index10.html",
                             "pageA1.html",
                             "pageB7.html",
                             "pageA12.html",
                             "page1",
                             "page1/",
                             "page7/Image1.jpg",
                             "page1/Image0.jpg",
                             "page1/Image13.jpg",
                             "page1/Image01.jpg",
                             "page1/tn_Image1_org.jpg",
                             "page1/holiday/Image1.jpg",
                             "page1/../index.html",
                             "/index.html",
                             "./index.html",
                             "frame",
                             "frame/xx.jpg",
                             "Language3.jpg",
                             ".picturon-manifest",
                             "notes.txt",
                             "page1/originals.zip",
                             "index.html.picturon-tmp"})
        EXPECT_FALSE(IsGalleryOutputName(name)) << name;
}
