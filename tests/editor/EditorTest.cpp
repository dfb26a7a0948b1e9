/*
 * Drives the editor through the harness, which wires it to a real database in a temporary folder,
 * a recording window and a prompter with queued answers. Each test then checks what reached the
 * database, the gallery settings and the window. The tests cover adding, dropping, replacing,
 * cutting, pasting, deleting and turning pictures, page handling, damaged pictures, and storing
 * texts whenever a picture is left. Confirm answers must be queued before the call that asks. Each
 * gallery starts through NewGallery, which also answers the name question.
 */
#include "Editor.h"

#include "EditorHarness.h"
#include "Errors.h"
#include "Fit.h"
#include "ImageError.h"
#include "JpegImage.h"
#include "Transform.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Jpegs writes files named photo 1 to photo N, whose names become the titles the tests expect.
// Stored decodes the picture, or with thumb set the thumbnail, of a number that must already hold
// a stored picture.
class EditorTest : public testing::Test, public EditorHarness {
protected:
    std::vector<fs::path> Jpegs(int count) {
        std::vector<fs::path> files;
        for (int i = 1; i <= count; ++i)
            files.push_back(Jpeg("photo " + std::to_string(i) + ".jpg"));
        return files;
    }
    TJPEGImage Stored(int number, bool thumb = false) {
        const auto row = state.Store().SelectPicture(state.GalleryId, number);
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(thumb ? row->Thumb : row->Pic);
        return jpeg;
    }
};

} // namespace

// An added JPEG keeps its exact file bytes. The 640 × 480 picture gets a 48 × 36 thumbnail, both
// titles come from the file name without its extension, and progress moves in five steps of 20.
TEST_F(EditorTest, OneJpegAtAnEmptyCellIsStoredWithItsOwnBytes) {
    NewGallery("Trip");
    const fs::path file = Jpeg("Beach 01.jpg", 640, 480);
    window.progress.clear();
    editor.OpenPictureFiles({file});

    const auto row = state.Store().SelectPicture(state.GalleryId, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Pic, fixtures::ReadBytes(file));
    TJPEGImage thumb;
    thumb.LoadFromBytes(row->Thumb);
    EXPECT_EQ(thumb.Width(), 48);
    EXPECT_EQ(thumb.Height(), 36);
    auto columns = state.GalleryDb().Query("SELECT Format, Exif FROM Pics");
    EXPECT_EQ(columns.AsText("Format"), "jpg");
    EXPECT_FALSE(columns.AsBlob("Exif"));

    EXPECT_EQ(window.fields.Title1, "Beach 01");
    EXPECT_EQ(window.fields.Title2, "Beach 01");
    EXPECT_TRUE(window.fields.Description1.empty());
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title2", ""), "Beach 01");
    EXPECT_EQ(window.progress, (std::vector<int>{20, 40, 60, 80, 100}));
    EXPECT_TRUE(window.buttons.RunGallery);
    EXPECT_TRUE(window.buttons.DelPic);
    EXPECT_TRUE(window.buttons.SavePicAttr);
    EXPECT_TRUE(window.language1Tab);
    EXPECT_EQ(window.cells.at(1), (Size{48, 36}));
    EXPECT_EQ(window.big, (Size{400, 300})); // fitted into the 400 x 300 view
    // The texts reached the database with the action, not only at the next save.
    EXPECT_NE(Settings().find("Title1=Beach 01"), std::string::npos);
}

// Numbers are cell + (page − 1) × 12, and only numbers up to 72 are stored: from cell 12 of page
// 6, one of five files is taken. The last visible page follows the highest number: 10 keeps page
// 1, 11 already opens page 2, 29 gives 3, and one picture at 1 shrinks three visible pages to one.
TEST_F(EditorTest, PagesFollowTheNumbersOfAddedPictures) {
    struct Case {
        int cell, page, files, visibleBefore, lastPage;
    };
    const Case cases[] = {{11, 1, 3, 1, 2}, {11, 1, 1, 1, 2}, {10, 1, 1, 1, 1},
                          {1, 1, 1, 3, 1},  {5, 3, 1, 3, 3},  {12, 6, 5, 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell) + " on page " + std::to_string(c.page));
        NewGallery("Pages");
        editor.ShowPages(c.visibleBefore);
        editor.PageButtonClick(c.page);
        editor.Image1Click(c.cell);
        editor.AddPictureFiles(Jpegs(c.files));
        const int first = c.cell + (c.page - 1) * 12;
        for (int i = 0; i < c.files; ++i)
            EXPECT_EQ(state.Store().PictureNumberTaken(state.GalleryId, first + i),
                      first + i <= 72);
        EXPECT_EQ(state.Store().PictureCount(state.GalleryId), std::min(c.files, 73 - first));
        EXPECT_EQ(editor.LastVisiblePage(), c.lastPage);
        EXPECT_EQ(window.visiblePages, c.lastPage);
    }
}

// Replacing picture 2 takes the new file's name as its title but keeps the descriptions saved for
// it. The stored picture is the new 30-pixel-wide one.
TEST_F(EditorTest, SeveralFilesSelectCellOneAndAReplacedPictureKeepsItsDescriptions) {
    NewGallery("Batch");
    editor.OpenPictureFiles(Jpegs(3));
    EXPECT_EQ(editor.SelectedThumb(), 1);
    EXPECT_EQ(window.cells.size(), 3u);

    editor.CellClick(2);
    window.fields.Description1 = {"Sunset at the beach", "say \"hi\""};
    editor.SavePicAttrClick();
    editor.AddPictureFiles({Jpeg("Replacement.jpg", 30, 20)});
    EXPECT_EQ(state.GalleryIni.ReadString("Pic2", "Title1", ""), "Replacement");
    EXPECT_EQ(state.GalleryIni.ReadStrings("Pic2", "Description1"),
              (std::vector<std::string>{"Sunset at the beach", "say \"hi\""}));
    EXPECT_EQ(Stored(2).Width(), 30);
}

// PNG with alpha, GIF with an upper-case extension, and BMP are each stored as JPEG at their own
// size. A green of 200 survives within 6.
TEST_F(EditorTest, OtherPictureTypesAreStoredAsJpeg) {
    NewGallery("Types");
    Bitmap rgba(20, 10, PixelFormat::pf32bit);
    rgba.Fill({10, 200, 30});
    fixtures::WriteBytes(dir / "a.png", fixtures::PngFile(rgba));
    fixtures::WriteBytes(
        dir / "b.GIF",
        fixtures::GifFile({8, 4, {{255, 0, 0}, {0, 0, 255}}, std::vector<std::uint8_t>(32, 1)}));
    fixtures::BmpContent bmp{2, 2, 24};
    bmp.Pixels = std::string(16, '\x20');
    fixtures::WriteBytes(dir / "c.bmp", fixtures::BmpFile(bmp));
    editor.AddPictureFiles({dir / "a.png", dir / "b.GIF", dir / "c.bmp"});
    const Size sizes[] = {{20, 10}, {8, 4}, {2, 2}};
    for (int number = 1; number <= 3; ++number) {
        const TJPEGImage stored = Stored(number);
        EXPECT_EQ(stored.Width(), sizes[number - 1].Width);
        EXPECT_EQ(stored.Height(), sizes[number - 1].Height);
    }
    EXPECT_NEAR(Stored(1).ToBitmap().PixelColor(5, 5).G, 200, 6);
}

// Files that cannot be read leave their numbers, 2 and 4, empty rather than shifting later files
// down, so later.jpg keeps number 3. One message names both skipped files and no good one.
TEST_F(EditorTest, ADamagedFileInABatchIsNamedAndTheOthersKeepTheirTitles) {
    NewGallery("Damaged");
    const fs::path good = Jpeg("good.jpg");
    fixtures::WriteBytes(dir / "bad.jpg", "not a picture at all");
    const std::string jpeg = fixtures::ReadBytes(good);
    fixtures::WriteBytes(dir / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    const fs::path later = Jpeg("later.jpg");
    editor.AddPictureFiles({good, dir / "bad.jpg", later, dir / "cut.jpg"});

    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 2);
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 2));
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 4));
    for (const auto& [number, title] : {std::pair{1, "good"}, std::pair{3, "later"}})
        EXPECT_NE(Settings().find("[Pic" + std::to_string(number) + "]\r\nTitle1=" + title),
                  std::string::npos);
    ASSERT_EQ(prompter.asked.size(), 2u); // the gallery's name, then the skipped files
    const std::string& message = prompter.asked[1];
    EXPECT_NE(message.find("bad.jpg"), std::string::npos) << message;
    EXPECT_NE(message.find("cut.jpg"), std::string::npos) << message;
    EXPECT_EQ(message.find("later.jpg"), std::string::npos) << message;
}

TEST_F(EditorTest, DroppedFilesAreTakenByTheirExtension) {
    NewGallery("Drop");
    editor.ShowPages(3);
    const fs::path upper = Jpeg("photo.Jpg");
    fixtures::WriteBytes(dir / "notes.txt", "hello");
    editor.DropFiles({dir / "notes.txt", dir / "missing.jpg"});
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 0);
    EXPECT_EQ(editor.LastVisiblePage(), 3); // nothing dropped, nothing changed
    editor.DropFiles({upper, dir / "notes.txt"});
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 1);

    editor.OpenPictureFiles({dir / "notes.txt"});
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_NE(prompter.asked.back().find("notes.txt"), std::string::npos);
}

// With no gallery open, the editor asks for a gallery name. No answer is queued the first time, so
// no gallery is made. With an answer queued, a drop makes the gallery and stores the picture.
TEST_F(EditorTest, AddingWithoutAnOpenGalleryStartsOneOrNothing) {
    editor.AddPictureFiles({Jpeg("x.jpg")});
    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"input: Please enter galley name"}));
    EXPECT_TRUE(state.Store().SelectGalleries().empty());

    prompter.inputAnswers = {"Started by a drop"};
    editor.DropFiles({Jpeg("y.jpg")});
    ASSERT_EQ(state.Store().SelectGalleries().size(), 1u);
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 1);
}

// Cell 5 of page 3 is number 5 + 2 × 12 = 29. Texts typed on an empty cell are not stored. Once a
// picture is there, an empty Title1 keeps the stored title, Title2 is stored, and titles are
// trimmed.
TEST_F(EditorTest, TextsBelongToTheSelectedNumberAndAClearedTitleKeepsTheStoredOne) {
    NewGallery("Texts");
    editor.ShowPages(3);
    editor.PageButtonClick(3);
    editor.CellClick(5);
    EXPECT_EQ(editor.SelectedNumber(), 29);
    // The fields are given in the order Title1, Title2, Description1, Description2.
    window.fields = {"Empty cell", "Leere Zelle", {"a"}, {}};
    editor.PageButtonClick(2);
    EXPECT_EQ(state.GalleryIni.ReadString("Pic29", "Title1", ""), ""); // belongs to no picture

    editor.PageButtonClick(3);
    editor.CellClick(5);
    editor.OpenPictureFiles({Jpeg("p29.jpg")});
    window.fields = {"", "Nur Titel 2", {"a"}, {}};
    editor.PageButtonClick(2);
    EXPECT_EQ(state.GalleryIni.ReadString("Pic29", "Title1", ""), "p29");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic29", "Title2", ""), "Nur Titel 2");

    editor.PageButtonClick(3);
    editor.CellClick(5);
    window.fields = {"  Beach  ", "Strand", {"first line", "", "x"}, {"a \"b\""}};
    editor.PageButtonClick(1); // leaving the page keeps the texts
    EXPECT_EQ(state.GalleryIni.ReadString("Pic29", "Title1", ""), "Beach");
    EXPECT_EQ(state.GalleryIni.ReadStrings("Pic29", "Description1"),
              (std::vector<std::string>{"first line", "", "x"}));
    EXPECT_EQ(state.GalleryIni.ReadStrings("Pic29", "Description2"),
              (std::vector<std::string>{"a \"b\""}));
    EXPECT_FALSE(window.buttons.SavePicAttr); // cell 1 of page 1 is empty
}

// Five clicks bring one page to the limit of six, which disables AddPage, and a further click
// changes nothing.
TEST_F(EditorTest, AddingAndRemovingPages) {
    NewGallery("Pages");
    editor.OpenPictureFiles({Jpeg("p.jpg")});
    for (int i = 0; i < 5; ++i)
        editor.AddPageClick();
    EXPECT_EQ(window.visiblePages, 6);
    EXPECT_FALSE(window.buttons.AddPage);
    EXPECT_EQ(state.GalleryIni.ReadInteger("Gallery", "LastPage", 0), 6);
    editor.AddPageClick();
    EXPECT_EQ(editor.LastVisiblePage(), 6);

    // Remove page 3 of three: its pictures and texts go, after a question that says so.
    while (editor.LastVisiblePage() > 3) {
        // Each page above 3 is shown first, then removed with Yes queued.
        editor.PageButtonClick(editor.LastVisiblePage());
        prompter.confirmAnswers.push_back(true);
        editor.RemovePageClick();
    }
    editor.PageButtonClick(3);
    // Page 3 starts at number 25, which the checks below expect gone.
    editor.AddPictureFiles({Jpeg("on page 3.jpg")});
    EXPECT_TRUE(window.buttons.RemovePage);
    prompter.confirmAnswers.push_back(false);
    // No keeps page 3. Yes removes it, shows page 2 (offset 12), selects cell 1, and lowers the
    // stored LastPage to 2.
    editor.RemovePageClick();
    EXPECT_EQ(prompter.asked.back(),
              "confirm: Remove page 3? Its 1 pictures and their texts will be deleted.");
    EXPECT_EQ(editor.LastVisiblePage(), 3);
    prompter.confirmAnswers.push_back(true);
    editor.RemovePageClick();
    EXPECT_EQ(editor.LastVisiblePage(), 2);
    EXPECT_EQ(editor.PageOffset(), 12);
    EXPECT_EQ(editor.SelectedThumb(), 1);
    EXPECT_EQ(state.GalleryIni.ReadString("Pic25", "Title1", ""), "");
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 25));
    EXPECT_EQ(state.GalleryIni.ReadInteger("Gallery", "LastPage", 0), 2);

    editor.PageButtonClick(1);
    editor.RemovePageClick(); // page 1 is never removed
    EXPECT_EQ(editor.LastVisiblePage(), 2);
}

// Deleting asks first, and No keeps picture 5. With Yes only number 5 and its texts go, and the
// numbers around it stay put. The gallery stays runnable with one picture or none, until the
// gallery itself is deleted.
TEST_F(EditorTest, DeletingLeavesTheOtherNumbersInPlace) {
    NewGallery("Delete");
    editor.OpenPictureFiles(Jpegs(10));
    editor.CellClick(5);
    prompter.confirmAnswers = {false};
    editor.DeletePicture(true);
    EXPECT_TRUE(state.Store().PictureNumberTaken(state.GalleryId, 5));
    prompter.confirmAnswers = {true};
    editor.DeletePicture(true);
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 5));
    for (int number : {4, 6, 10})
        EXPECT_TRUE(state.Store().PictureNumberTaken(state.GalleryId, number));
    EXPECT_EQ(state.GalleryIni.ReadString("Pic5", "Title1", "gone"), "gone");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic6", "Title1", ""), "photo 6");
    EXPECT_FALSE(window.buttons.DelPic);
    EXPECT_FALSE(window.bigShown);
    EXPECT_TRUE(window.buttons.RunGallery);

    // The settings of a gallery can be made before its first picture is in.
    NewGallery("Single");
    EXPECT_TRUE(window.buttons.RunGallery);
    editor.OpenPictureFiles(Jpegs(1));
    editor.DeletePicture(false);
    EXPECT_TRUE(window.buttons.RunGallery);
    prompter.confirmAnswers.push_back(true);
    projects.ListGalleries();
    projects.EntryClick(0);
    projects.DeleteGallery();
    EXPECT_FALSE(window.buttons.RunGallery); // no gallery open
}

// The Description2 typed before the cut travels with the picture. Both pastes, into 7 and 9, get
// the same bytes, title and descriptions.
TEST_F(EditorTest, CutAndPasteMoveTheSameBytesAndTexts) {
    NewGallery("Move");
    editor.OpenPictureFiles(Jpegs(3));
    editor.CellClick(3);
    window.fields.Description2 = {"zwei Zeilen", "hier"};
    const std::string bytes = state.Store().SelectPicture(state.GalleryId, 3)->Pic;
    EXPECT_FALSE(window.buttons.PastePic);
    editor.CutPicture();
    EXPECT_TRUE(window.buttons.PastePic);
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 3));

    for (int cell : {7, 9}) {
        editor.CellClick(cell);
        editor.PastePicture();
        EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, cell)->Pic, bytes);
        EXPECT_EQ(state.GalleryIni.ReadString("Pic" + std::to_string(cell), "Title1", ""),
                  "photo 3");
        EXPECT_EQ(state.GalleryIni.ReadStrings("Pic" + std::to_string(cell), "Description2"),
                  (std::vector<std::string>{"zwei Zeilen", "hier"}));
    }
    EXPECT_TRUE(window.buttons.DelPic);
}

// "RR" is one right turn: 640 × 480 becomes 480 × 640 with a 36 × 48 thumbnail, and "RL" turns it
// back. After "FH", pixel x = 10 reappears at 639 − 10 = 629 within the JPEG tolerance. An unknown
// code throws EImageError.
TEST_F(EditorTest, RotatingAndFlippingTurnThePictureAndItsThumbnail) {
    NewGallery("Turn");
    editor.OpenPictureFiles({Jpeg("wide.jpg", 640, 480)});
    editor.TransformPicture("RR");
    EXPECT_EQ(Stored(1).Width(), 480);
    EXPECT_EQ(Stored(1).Height(), 640);
    EXPECT_EQ(Stored(1, true).Width(), 36);
    EXPECT_EQ(Stored(1, true).Height(), 48);
    EXPECT_EQ(window.cells.at(1), (Size{36, 48}));
    EXPECT_EQ(editor.SelectedThumb(), 1);
    editor.TransformPicture("RL");
    EXPECT_EQ(Stored(1).Width(), 640);

    const Rgb before = Stored(1).ToBitmap().PixelColor(10, 20);
    editor.TransformPicture("FH");
    const Rgb mirrored = Stored(1).ToBitmap().PixelColor(629, 20);
    EXPECT_NEAR(mirrored.R, before.R, 12);
    editor.TransformPicture("FV");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "wide");
    EXPECT_THROW(editor.TransformPicture("XX"), EImageError);
}

// For each size and code, the turned picture must equal the reference turn of the decoded upright
// bitmap exactly. Applying the code Times times in all must give back the file's own bytes, so
// every code starts again from the original. Only the 67 × 45 file carries orientation value 6.
TEST_F(EditorTest, EveryTurnOfAJpegKeepsItsPixelsAndTurningBackGivesItsBytes) {
    NewGallery("Lossless");
    struct Turn {
        const char* Code;
        int Times; // to come back
        std::function<void(Bitmap&, Bitmap&)> Reference;
    };
    const Turn turns[] = {
        {"RR", 4, [](Bitmap& s, Bitmap& d) { RotateBitmap90(s, d, true); }},
        {"RL", 4, [](Bitmap& s, Bitmap& d) { RotateBitmap90(s, d, false); }},
        {"FH", 2, [](Bitmap& s, Bitmap& d) { FlipHorizontal(s, d); }},
        {"FV", 2, [](Bitmap& s, Bitmap& d) { FlipVertical(s, d); }},
    };
    // Whole 16 x 16 blocks; no whole blocks either way, and a phone's orientation already;
    // less than one block.
    for (const Size size : {Size{64, 48}, Size{67, 45}, Size{5, 3}}) {
        const std::string file = fixtures::WithExifOrientation(
            EncodeJpeg(fixtures::Pattern(size.Width, size.Height), 85), size.Width == 67 ? 6 : 1);
        fixtures::WriteBytes(dir / "turned.jpg", file);
        // AddPicture writes straight to number 1, replacing the previous size's picture.
        editor.AddPicture(dir / "turned.jpg", 1);
        Bitmap upright = Stored(1).ToBitmap();
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height) + " " +
                         turn.Code);
            editor.TransformPicture(turn.Code);
            Bitmap expected;
            turn.Reference(upright, expected);
            EXPECT_EQ(fixtures::MeanDifference(Stored(1).ToBitmap(), expected), 0.0);
            // The thumbnail is made again from the turned picture (a wrong turn differs by 55
            // and more; the sharp pattern's colours lose some in the thumbnail's JPEG).
            const Bitmap thumb = Stored(1, true).ToBitmap();
            TJPEGImage reference, referenceThumb;
            reference.Assign(expected);
            FitJpeg(reference, referenceThumb, 48, 48);
            EXPECT_LT(fixtures::MeanDifference(thumb, referenceThumb.ToBitmap()), 15.0);
            EXPECT_EQ(window.cells.at(1), (Size{thumb.Width(), thumb.Height()}));
            for (int i = 1; i < turn.Times; ++i)
                editor.TransformPicture(turn.Code);
            EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, 1)->Pic, file);
        }
    }
}

// Both kinds of damage mark cell 2 as damaged. Selecting it shows the problem in the big view
// instead of raising an error, clears the fields and allows Delete but not Cut or turns. The
// damaged picture can still be replaced by opening a file, or deleted.
TEST_F(EditorTest, ADamagedPictureIsShownAsSuchAndCanBeReplacedOrDeleted) {
    struct Case {
        const char* name;
        std::function<void(const std::string& id)> damage;
        const char* problem;
    };
    const Case cases[] = {
        {"no picture data",
         [&](const std::string& id) {
             state.GalleryDb().Execute("UPDATE Pics SET Pic = NULL, Thumb = NULL WHERE "
                                       "ProjectId = ? AND Num = 2",
                                       {id});
         },
         "Picture 2 has no picture data"},
        {"rubbish",
         [&](const std::string& id) { state.Store().StorePictureBlobs(id, 2, "x", "y"); },
         "Picture 2 cannot be shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = NewGallery("Broken");
        editor.OpenPictureFiles(Jpegs(2));
        c.damage(id);
        // Taken after the damage, so the comparison below sees only what the later clicks store.
        const std::string settings = Settings();
        editor.LoadPageThumbs();
        EXPECT_EQ(window.damagedCells.back(), 2);
        editor.CellClick(1);
        EXPECT_EQ(window.fields.Title1, "photo 1");
        editor.CellClick(2); // no error: the cell tells what is wrong
        EXPECT_NE(window.bigProblem.find(c.problem), std::string::npos) << window.bigProblem;
        EXPECT_EQ(window.fields, PictureTexts{}); // not the texts of picture 1
        EXPECT_TRUE(window.buttons.DelPic);
        EXPECT_FALSE(window.buttons.CutPic || window.buttons.RotateRight);
        window.fields.Title1 = "typed on a damaged picture";
        editor.CellClick(1);
        editor.CellClick(2);
        EXPECT_EQ(Settings(), settings); // stored into neither picture

        editor.OpenPictureFiles({Jpeg("Replacement.jpg")});
        EXPECT_EQ(Stored(2).Width(), 64);
        EXPECT_EQ(state.GalleryIni.ReadString("Pic2", "Title1", ""), "Replacement");
        c.damage(id);
        editor.Image1Click(2);
        prompter.confirmAnswers.push_back(true);
        editor.DeletePicture(true);
        EXPECT_FALSE(state.Store().PictureNumberTaken(id, 2));
    }
}

// Whatever leaves the selected picture stores what was typed for it first.
TEST_F(EditorTest, EveryWayOfLeavingAPictureKeepsItsTypedTexts) {
    // Each entry leaves picture 1 in its own way: another cell or page, files that move the
    // selection, a refused paste, a turn, a resize, the settings dialog, or a gallery-level
    // action.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"cell click", [&] { editor.CellClick(2); }},
        {"page change", [&] { editor.PageButtonClick(2); }},
        {"add",
         [&] {
             editor.OpenPictureFiles({Jpeg("a.jpg"), Jpeg("b.jpg")});
         }},
        {"drop",
         [&] {
             editor.DropFiles({Jpeg("c.jpg"), Jpeg("d.jpg")});
         }},
        {"paste, answered No",
         [&] {
             prompter.confirmAnswers.push_back(false);
             editor.PastePicture();
         }},
        {"rotate", [&] { editor.TransformPicture("RR"); }},
        {"flip", [&] { editor.TransformPicture("FV"); }},
        {"resize", [&] { editor.BigViewResized(); }},
        {"settings dialog", [&] { editor.PrepareGenerate(); }},
        {"galleries page", [&] { projects.GalleriesAction(); }},
        {"other page", [&] { projects.StoreOpenGallery(); }},
        {"exit", [&] { projects.SaveGallerySettings(); }},
    };
    // A cleared language-1 title keeps the stored one and loses nothing typed beside it.
    for (const std::string typedTitle : {"Typed", ""})
        for (const auto& [path, leave] : paths) {
            SCOPED_TRACE(path + std::string(" with title '") + typedTitle + "'");
            NewGallery("Leaving");
            editor.OpenPictureFiles(Jpegs(3));
            editor.CellClick(3);
            editor.CutPicture(); // something to paste
            editor.CellClick(1);
            window.fields = {typedTitle, "Getippt", {"first paragraph", "second"}, {"zweiter"}};
            leave();
            // The settings are read back from the database text, so this checks what was stored,
            // not only what GalleryIni holds.
            TMegaIni stored;
            stored.LoadFromStream(Settings());
            EXPECT_EQ(stored.ReadString("Pic1", "Title1", ""),
                      typedTitle.empty() ? "photo 1" : typedTitle);
            EXPECT_EQ(stored.ReadString("Pic1", "Title2", ""), "Getippt");
            EXPECT_EQ(stored.ReadStrings("Pic1", "Description1"),
                      (std::vector<std::string>{"first paragraph", "second"}));
            EXPECT_EQ(stored.ReadStrings("Pic1", "Description2"),
                      (std::vector<std::string>{"zweiter"}));
        }
}

// Opening one file onto an occupied cell asks first, quoting the picture's title. No leaves the
// stored bytes as they were, and Yes stores the file with its own title.
TEST_F(EditorTest, APictureIsReplacedOnlyAfterAQuestionAndABatchFillsEmptyCells) {
    NewGallery("Replace");
    editor.OpenPictureFiles(Jpegs(2)); // 1 and 2
    editor.CellClick(4);
    editor.OpenPictureFiles({Jpeg("four.jpg")});
    const std::string one = state.Store().SelectPicture(state.GalleryId, 1)->Pic;

    editor.CellClick(1);
    prompter.confirmAnswers.push_back(false);
    editor.OpenPictureFiles({Jpeg("beach.jpg", 30, 20)});
    EXPECT_EQ(prompter.asked.back(), "confirm: Replace \"photo 1\"?");
    EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, 1)->Pic, one);
    prompter.confirmAnswers.push_back(true);
    editor.OpenPictureFiles({Jpeg("beach.jpg", 30, 20)});
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "beach");

    // Several files from cell 1: into 3, 5 and 6, around the pictures there.
    editor.CellClick(1);
    // The number of questions so far, to show that the batch asks none.
    const auto asked = prompter.asked.size();
    editor.OpenPictureFiles({Jpeg("a.jpg"), Jpeg("b.jpg"), Jpeg("c.jpg")});
    EXPECT_EQ(prompter.asked.size(), asked);
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "beach");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic3", "Title1", ""), "a");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic4", "Title1", ""), "four");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic5", "Title1", ""), "b");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic6", "Title1", ""), "c");

    // Pasting onto a picture asks too.
    editor.CellClick(6);
    editor.CutPicture();
    editor.CellClick(5);
    prompter.confirmAnswers.push_back(false);
    editor.PastePicture();
    EXPECT_EQ(prompter.asked.back(), "confirm: Replace \"b\"?");
    EXPECT_EQ(state.GalleryIni.ReadString("Pic5", "Title1", ""), "b");
    // After the refused paste, the cut picture is still waiting in the database.
    EXPECT_EQ(state.Store().CutPictureCount(), 1);
}

// A cut picture lives in the database until it is pasted: a restart, another gallery or a
// crash between the two loses nothing.
TEST_F(EditorTest, ACutPictureWaitsInTheDatabaseUntilItIsPasted) {
    // The cut takes picture 2 off the gallery's numbers and settings at once. A second harness
    // then pastes it into a new gallery of its own. The bytes and the description typed before the
    // cut arrive, and no cut picture is left afterwards.
    NewGallery("From");
    editor.OpenPictureFiles(Jpegs(2));
    editor.CellClick(2);
    window.fields.Description1 = {"typed before the cut"};
    const std::string bytes = state.Store().SelectPicture(state.GalleryId, 2)->Pic;
    editor.CutPicture();
    EXPECT_FALSE(state.Store().PictureNumberTaken(state.GalleryId, 2));
    EXPECT_EQ(Settings().find("[Pic2]"), std::string::npos);

    // A second program on the same database, as after a restart.
    EditorHarness restarted;
    // The second harness opened its own temporary database when it was built. This call switches
    // it to the first harness's file.
    restarted.state.OpenDatabase(dir / "Picturon.db");
    restarted.clock.now += std::chrono::hours(1);
    restarted.prompter.inputAnswers.push_back("To");
    restarted.projects.NewGallery();
    EXPECT_TRUE(restarted.window.buttons.PastePic);
    restarted.editor.CellClick(5);
    restarted.editor.PastePicture();
    EXPECT_EQ(restarted.state.Store().SelectPicture(restarted.state.GalleryId, 5)->Pic, bytes);
    EXPECT_EQ(restarted.state.GalleryIni.ReadString("Pic5", "Title1", ""), "photo 2");
    EXPECT_EQ(restarted.state.GalleryIni.ReadStrings("Pic5", "Description1"),
              (std::vector<std::string>{"typed before the cut"}));
    EXPECT_EQ(restarted.state.Store().CutPictureCount(), 0);
}

// Cells are named by their place on the page: number 14 is cell 2 of page 2, named with its
// Title1. An empty cell, or a picture stored without a title, gets a shorter name. Once a language
// file is set, the names follow its Messages patterns.
TEST_F(EditorTest, CellsAreNamedByTheirNumberOnThePageAndTheirTitleInTheWindowsLanguage) {
    NewGallery("Names");
    editor.ShowPages(2);
    editor.PageButtonClick(2);
    editor.CellClick(2);
    editor.OpenPictureFiles({Jpeg("harbour.jpg")}); // number 14
    EXPECT_EQ(window.cellNames[2], "Picture 2: harbour");
    EXPECT_EQ(window.cellNames[1], "Empty cell 1");
    window.fields.Title1 = "Old harbour";
    editor.SavePicAttrClick();
    EXPECT_EQ(window.cellNames[2], "Picture 2: Old harbour");

    // A picture stored without a title, and a page change renames every cell.
    state.Store().StorePictureRow(state.GalleryId, 3, "pic", "thumb");
    editor.PageButtonClick(1);
    EXPECT_EQ(window.cellNames[3], "Picture 3");
    EXPECT_EQ(window.cellNames[2], "Empty cell 2");

    fixtures::WriteBytes(dir / "German.lng", "[Messages]\r\nPicture %d: %s=Bild %d: %s\r\n"
                                             "Picture %d=Bild %d\r\n"
                                             "Empty cell %d=Leeres Feld %d\r\n");
    texts.SetActiveLanguageFile(dir / "German.lng");
    editor.PageButtonClick(2);
    EXPECT_EQ(window.cellNames[2], "Bild 2: Old harbour");
    EXPECT_EQ(window.cellNames[12], "Leeres Feld 12");
    editor.CellClick(2);
    editor.DeletePicture(false);
    EXPECT_EQ(window.cellNames[2], "Leeres Feld 2");
}
