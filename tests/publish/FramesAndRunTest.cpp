/*
 * Covers the frame helpers and a full CreateRun over the test harness. It checks how frame folders
 * are listed and chosen, how the frame preview is laid out, and how a graphic frame is copied into
 * the site. It also checks which pages and languages a run writes, the progress it reports, the
 * page it opens, and the targets, settings and folders it refuses. The CreateRunTest fixture
 * records each progress value and the page to open through the callbacks it passes in.
 */
#include "CreateRun.h"
#include "Errors.h"
#include "FileTree.h"
#include "FlagPictures.h"
#include "Frames.h"
#include "PublishHarness.h"

#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

TEST(FramesTest, OnlyFoldersWhoseNameDoesNotBeginWithADotAreFrames) {
    TempDir dir;
    fs::create_directories(dir / "Gold");
    fs::create_directories(dir / "Wood");
    fs::create_directories(dir / ".svn");
    fixtures::WriteBytes(dir / "readme.txt", "x");
    // Only folders count, and not those whose name starts with a dot: the text file is skipped,
    // and a missing folder lists nothing.
    auto frames = ListFrames(dir.Path());
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<std::string>{"Gold", "Wood"}));
    EXPECT_TRUE(ListFrames(dir / "missing").empty());

    // Matching ignores case. An unknown name, a path or a dot folder falls back to the first
    // frame, and an empty list gives an empty name.
    EXPECT_EQ(ChooseFrame(frames, "gold"), "Gold");
    EXPECT_EQ(ChooseFrame(frames, "Wood"), "Wood");
    for (const char* other : {"", "Oak", "../Gold", ".svn"})
        EXPECT_EQ(ChooseFrame(frames, other), frames.front()) << other;
    EXPECT_EQ(ChooseFrame({}, "Gold"), "");
}

TEST(FramesTest, ThePreviewPutsThePiecesInARing) {
    std::array<PieceSize, 8> sizes;
    sizes.fill({20, 20});
    sizes[1] = {5, 20}; // top edge
    // The preview starts at 8, 8, and every piece is 20 x 20 except piece 1, which is 5 wide.
    // Piece 1 starts at 8 + 20 = 28 and piece 2 at 28 + 5 = 33. Piece 3 sits one row down at 28,
    // and piece 7 two rows down at 48.
    const auto places = FramePreviewLayout(sizes, 8, 8);
    EXPECT_EQ(places[1], (PiecePlace{28, 8}));
    EXPECT_EQ(places[2], (PiecePlace{33, 8})); // 25 to the right of the top left corner
    EXPECT_EQ(places[3], (PiecePlace{8, 28}));
    EXPECT_EQ(places[4], (PiecePlace{33, 28}));
    EXPECT_EQ(places[7], (PiecePlace{33, 48}));
}

namespace {

class CreateRunTest : public testing::Test, public PublishHarness {
protected:
    CreateRun::Inputs Run(int pages) {
        // Records each progress percent and the page the run asks to open, with the home folder
        // inside the test folder.
        return {Inputs(pages), [this](int percent) { progress.push_back(percent); },
                [this](const fs::path& page) { opened = page; }, dir / "home"};
    }
    std::vector<int> progress;
    fs::path opened;
};

} // namespace

TEST_F(CreateRunTest, APageInAGraphicFrameGetsTheFrameOnce) {
    fs::create_directories(dir / "Frames" / "Gold");
    for (const char* piece : FramePieces)
        fixtures::WriteBytes(dir / "Frames" / "Gold" / piece,
                             EncodeJpeg(fixtures::Pattern(8, 8), 80));
    settings.PictureFrame = 1;
    settings.FrameName = "Gold";
    AddPicture(1, 50, 50);
    CreateRun(Run(2)).Run();
    for (const char* piece : FramePieces)
        EXPECT_EQ(fixtures::ReadBytes(Site() / "frame" / piece),
                  fixtures::ReadBytes(dir / "Frames" / "Gold" / piece));
    const auto lines = Lines("pageA2.html");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "<tr><td background=\"frame/ml.jpg\"></td><td>"),
        lines.end());
    // FrameClosingLines(2) gives the single line that closes the table.
    EXPECT_EQ(FrameClosingLines(2), (std::vector<std::string>{"</td></tr></table>"}));
}

TEST_F(CreateRunTest, TheRunWritesEveryPageAndLanguageAndReplacesOnlyItsOwnFiles) {
    AddPicture(1, 60, 40);
    AddPicture(13, 60, 40);
    fixtures::WriteBytes(Site() / "notes.txt", "mine");
    fs::create_directories(Site() / "photos");
    fs::create_directories(Site() / "page9");
    fixtures::WriteBytes(Site() / "pageA5.html", "old");
    fixtures::WriteBytes(Site() / "tn_blank.jpg", "old");
    settings.Autostart = true;
    CreateRun::Inputs inputs = Run(2);
    inputs.Confirm = [](const std::string&) { return true; }; // files Picturon did not write
    CreateRun(inputs).Run();
    // Pages in both languages and the pictures of page 2 are written, and the user's own file and
    // folders stay.
    for (const char* file : {"index.html", "index2.html", "pageA2.html", "pageB2.html",
                             "page2/Image1.jpg", "notes.txt", "photos", "page9"})
        EXPECT_TRUE(fs::exists(Site() / file)) << file;
    EXPECT_EQ(fixtures::ReadBytes(Site() / "pageA5.html"), "old"); // not written, so not ours
    // The blank thumbnail is a file the run writes, so its old content is replaced.
    EXPECT_NE(fixtures::ReadBytes(Site() / "tn_blank.jpg"), "old");
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.size(), 1u + 48u + 1u); // 0, each of 2 x 2 x 12 slots, 100
    // With Autostart set, the first language's index page is the one opened.
    EXPECT_EQ(opened, Site() / "index.html");
}

TEST_F(CreateRunTest, OnlyTheSecondLanguage) {
    settings.UseLanguage = 2;
    settings.Autostart = true;
    CreateRun(Run(2)).Run();
    // Only the second language's index and pages are written, and the second index is the one
    // opened.
    EXPECT_TRUE(fs::exists(Site() / "index2.html"));
    EXPECT_TRUE(fs::exists(Site() / "pageB2.html"));
    EXPECT_FALSE(fs::exists(Site() / "index.html"));
    EXPECT_EQ(opened, Site() / "index2.html");
}

TEST_F(CreateRunTest, TheRootTheHomeAndTheDataFolderAreRefused) {
    const fs::path data = dir / "home" / "Documents" / "Morbel" / "Picturon";
    fs::create_directories(data);
    fixtures::WriteBytes(data / "Picturon.db", "keep");
    // Root, home, an empty path, the data folder, folders above it, and the data folder spelled
    // with dot segments or a trailing separator must each throw Error. The home index and the data
    // folder must stay untouched.
    for (const fs::path& target :
         {fs::path("/"), dir / "home", fs::path(), data, data.parent_path().parent_path(),
          data / "." / "..", dir / "home" / "Documents" / "Morbel" / "Picturon" / ""}) {
        // The file is rewritten each round, so each target is checked against a fresh file.
        fixtures::WriteBytes(dir / "home" / "index.html", "keep");
        settings.TargetDirectory = target.string();
        CreateRun::Inputs inputs = Run(1);
        inputs.DataFolder = data;
        inputs.Confirm = [](const std::string&) { return true; };
        EXPECT_THROW(CreateRun(inputs).Run(), Error) << target;
        EXPECT_EQ(fixtures::ReadBytes(dir / "home" / "index.html"), "keep");
        EXPECT_EQ(FileTree(data), (std::map<std::string, std::string>{{"Picturon.db", "keep"}}));
    }
}

TEST(FlagPicturesTest, ShippedFlagsByPositionAndBlankOtherwise) {
    const FlagPicture flags = FlagsFromFolder(fs::path(PICTURON_SOURCE_DIR) / "resources" / "Data");
    // Position 1 is a shipped 27 x 17 flag, and 103 is still a shipped flag. Positions 0, 104 and
    // -3 give a blank white picture.
    const Bitmap britain = flags(1);
    EXPECT_EQ(britain.Width(), 27);
    EXPECT_EQ(britain.Height(), 17);
    const Rgb centre = britain.PixelColor(13, 8); // the red cross
    EXPECT_GT(centre.R, 150);
    EXPECT_LT(centre.B, 100);
    for (int position : {0, 104, -3}) {
        const Bitmap blank = flags(position);
        EXPECT_EQ(blank.PixelColor(13, 8), (Rgb{255, 255, 255}));
    }
    EXPECT_EQ(flags(103).Width(), 27);
}

TEST_F(CreateRunTest, AFolderNotMadeYetIsMadeAndOneThatCannotBeIsNamedInPlainWords) {
    AddPicture(1, 60, 40);
    settings.TargetDirectory = (dir / "public_html" / "lake" / "summer").string();
    // The run makes the missing nested folders.
    CreateRun(Run(1)).Run();
    EXPECT_TRUE(fs::is_regular_file(dir / "public_html" / "lake" / "summer" / "index.html"));

    fixtures::WriteBytes(dir / "a file", "keep");
    settings.TargetDirectory = (dir / "a file" / "site").string();
    try {
        CreateRun(Run(1)).Run();
        ADD_FAILURE() << "written under a file";
    } catch (const Error& e) {
        // A path through a regular file fails. The message quotes the target, gives the system's
        // reason and asks for another folder, and the file is kept.
        EXPECT_EQ(std::string(e.what()), "The folder \"" + settings.TargetDirectory +
                                             "\" could not be made: Not a directory. Choose "
                                             "another target folder.");
    }
    EXPECT_EQ(fixtures::ReadBytes(dir / "a file"), "keep");
}

TEST_F(CreateRunTest, SettingsOutsideTheirRangeAreRefusedBeforeAnythingIsWritten) {
    AddPicture(1, 60, 40);
    // Pointers to settings fields, each paired with a value outside its range.
    const std::pair<std::string GallerySettings::*, const char*> sizes[] = {
        {&GallerySettings::MaxSmallWidth, "0"},
        {&GallerySettings::MaxBigWidth, "2000000000"},
        {&GallerySettings::OutputQuality, "0"},
    };
    for (const auto& [field, value] : sizes) {
        SCOPED_TRACE(value);
        // The field is restored after each try, so only one value is out of range at a time.
        const std::string kept = settings.*field;
        settings.*field = value;
        try {
            CreateRun(Run(1)).Run();
            ADD_FAILURE() << "created";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("takes a whole number from"), std::string::npos)
                << e.what();
        }
        settings.*field = kept;
        // The range check comes before any output, so the site folder stays empty.
        EXPECT_TRUE(fs::is_empty(Site()));
    }
}
