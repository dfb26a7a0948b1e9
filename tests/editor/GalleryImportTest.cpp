/*
 * Runs GalleryImport on gallery data files written into the harness directory, then checks the
 * store, the open gallery's settings, the fake window and the prompter. The files are INI text
 * with CRLF lines and [General], [Gallery] and [PicN] sections, and picture bytes are turned into
 * text by TMegaIni::EncodeBinaryText. The tests cover a normal import, damaged pictures, a missing
 * file, files that are refused, and a very large file.
 */
#include "GalleryImport.h"

#include "EditorHarness.h"
#include "Errors.h"
#include "MegaIni.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

class GalleryImportTest : public testing::Test, public EditorHarness {
protected:
    GalleryImportTest() { clock.now += std::chrono::hours(1); }

    void Import(const std::filesystem::path& file) {
        // Each call builds a fresh GalleryImport from the harness objects, so nothing carries over
        // between imports except what those objects hold.
        GalleryImport({state, editor, window, projects, prompter, texts, clock, '.'}).Run(file);
    }

    // A gallery data file as the Windows program writes one.
    std::filesystem::path DataFile(const std::string& name, const std::string& text) {
        // The bytes are written as given, so CRLF endings, single-byte Windows text and embedded
        // NULs all reach the import unchanged.
        fixtures::WriteBytes(dir / name, text);
        return dir / name;
    }

    static std::string PictureText(const std::string& jpeg) {
        // Gives the text form of raw JPEG bytes that the Pic and Thumb keys hold.
        return TMegaIni::EncodeBinaryText(jpeg);
    }
};

} // namespace

TEST_F(GalleryImportTest, PicturesTextsAndPagesBecomeANewOpenGallery) {
    const std::string one = EncodeJpeg(fixtures::Pattern(200, 100), 80);
    const std::string two = EncodeJpeg(fixtures::Pattern(50, 60), 70);
    // Pic1 has its own Thumb, Pic2 has two Pic keys, Pic30 has a quoted list, and Pic80 has a
    // picture that is not stored.
    const auto file =
        DataFile("Trip.2007.gdf", "[General]\r\nLastPage=3\r\n[Gallery]\r\nTitle1=Urlaub\r\n"
                                  "[Pic1]\r\nPic=" +
                                      PictureText(one) + "\r\nThumb=" + PictureText(two) +
                                      "\r\nTitle1=Erstes\r\n"
                                      "[Pic2]\r\nTitle1=Zweites\r\nPic=" +
                                      PictureText(two) + "\r\nThumb=a\r\nPic=" + PictureText(one) +
                                      "\r\nThumb=b\r\n"
                                      "[Pic30]\r\nPic=" +
                                      PictureText(one) +
                                      "\r\nDescription1=\"Zeile eins\",zwei\r\n"
                                      "[Pic80]\r\nPic=" +
                                      PictureText(two) + "\r\n");
    Import(file);

    // The gallery is named after the file with only its last extension removed: "Trip.2007.gdf"
    // gives "Trip.2007".
    EXPECT_EQ(state.GalleryName, "Trip.2007");
    const auto galleries = state.Store().SelectGalleries();
    ASSERT_EQ(galleries.size(), 1u);
    EXPECT_EQ(galleries[0].Name, "Trip.2007");
    // Only Pic1, Pic2 and Pic30 are stored; Pic80 stays in the settings as text, as the check
    // further down shows.
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 3);
    EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, 1)->Pic, one);
    // When Pic2 repeats the Pic key, the first value (two) is the one stored.
    EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, 2)->Pic, two);
    EXPECT_EQ(state.Store().SelectPicture(state.GalleryId, 30)->Pic, one);
    TJPEGImage thumb;
    // The stored thumb is made from the 200x100 picture, not taken from the file's Thumb: 200
    // times a factor just under 0.24 is just under 48, which truncates to 47, and 100 gives 23.
    thumb.LoadFromBytes(state.Store().SelectPicture(state.GalleryId, 1)->Thumb);
    EXPECT_EQ(thumb.Width(), 47); // 48 / 200 as a float is a little less than 0.24
    EXPECT_EQ(thumb.Height(), 23);

    // LastPage=3 gives three page buttons, and the editor opens on the first page with thumb 1
    // selected and its title in the fields.
    EXPECT_EQ(window.visiblePages, 3);
    EXPECT_EQ(editor.PageOffset(), 0);
    EXPECT_EQ(editor.SelectedThumb(), 1);
    EXPECT_EQ(window.fields.Title1, "Erstes");
    EXPECT_TRUE(window.editorShown);
    EXPECT_EQ(window.importProgress, 72);

    // Once a picture is in the store, its Pic and Thumb text is removed from the open settings.
    for (int number : {1, 2, 30}) {
        const std::string section = "Pic" + std::to_string(number);
        EXPECT_EQ(state.GalleryIni.ReadString(section, "Pic", ""), "");
        EXPECT_EQ(state.GalleryIni.ReadString(section, "Thumb", ""), "");
    }
    // A value made of a quoted item and a bare item reads back as a list of two strings.
    EXPECT_EQ(state.GalleryIni.ReadStrings("Pic30", "Description1"),
              (std::vector<std::string>{"Zeile eins", "zwei"}));
    EXPECT_EQ(state.GalleryIni.ReadString("Pic80", "Pic", ""), PictureText(two));
    TMegaIni stored;
    // The settings saved to the store keep the gallery and picture titles and LastPage, but not
    // the picture text.
    stored.LoadFromStream(*state.Store().LoadGallerySettings(state.GalleryId));
    EXPECT_EQ(stored.ReadString("Gallery", "Title1", ""), "Urlaub");
    EXPECT_EQ(stored.ReadString("Pic2", "Title1", ""), "Zweites");
    EXPECT_EQ(stored.ReadString("Pic1", "Pic", ""), "");
    EXPECT_EQ(stored.ReadInteger("Gallery", "LastPage", 0), 3);
}

// Pic5 is not a JPEG, Pic6 is not valid encoded text, and Pic7 is a JPEG cut in half; only Pic1
// and Pic9 are stored. A single prompt names the file and each bad picture, and Pic5 keeps its
// title.
TEST_F(GalleryImportTest, ADamagedPictureIsLeftOutAndNamed) {
    const std::string good = EncodeJpeg(fixtures::Pattern(20, 20), 80);
    const auto file =
        DataFile("Mixed.gdf", "[Pic1]\r\nPic=" + PictureText(good) +
                                  "\r\n[Pic5]\r\nPic=" + PictureText("not a jpeg") +
                                  "\r\nTitle1=kept\r\n[Pic6]\r\nPic=!!!\r\n[Pic7]\r\nPic=" +
                                  PictureText(good.substr(0, good.size() / 2)) +
                                  "\r\n[Pic9]\r\nPic=" + PictureText(good) + "\r\n");
    Import(file);
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 2);
    EXPECT_TRUE(state.Store().PictureNumberTaken(state.GalleryId, 9));
    ASSERT_EQ(prompter.asked.size(), 1u);
    const std::string& message = prompter.asked[0];
    EXPECT_NE(message.find("Mixed.gdf"), std::string::npos) << message;
    EXPECT_NE(message.find("Picture 5:"), std::string::npos) << message;
    EXPECT_NE(message.find("Picture 6:"), std::string::npos) << message;
    EXPECT_NE(message.find("Picture 7:"), std::string::npos) << message;
    EXPECT_EQ(state.GalleryIni.ReadString("Pic5", "Title1", ""), "kept");
    // With no [General] LastPage, one page button is shown.
    EXPECT_EQ(window.visiblePages, 1);
}

// A missing file throws EInOutError before anything is created, and the open gallery stays open
// with its unsaved edit.
TEST_F(GalleryImportTest, AFileThatCannotBeReadCreatesNothing) {
    const std::string open = NewGallery("Open");
    state.GalleryIni.WriteString("Gallery", "Title1", "still here");
    EXPECT_THROW(Import(dir / "missing.gdf"), EInOutError);
    EXPECT_EQ(state.Store().SelectGalleries().size(), 1u);
    EXPECT_EQ(state.GalleryId, open);
    EXPECT_EQ(state.GalleryIni.ReadString("Gallery", "Title1", ""), "still here");
    // The open gallery was stored before the import began.
    EXPECT_NE(Settings().find("still here"), std::string::npos);
}

TEST_F(GalleryImportTest, WindowsTextIsImportedAndOtherFilesAreRefused) {
    // The single byte \xFC is read as Windows text and becomes "ü".
    Import(DataFile("Alt.gdf", "[Pic1]\r\nTitle1=M\xFCnchen\r\n"));
    EXPECT_EQ(state.GalleryIni.ReadString("Pic1", "Title1", ""), "München");
    const std::string open = state.GalleryId;

    // A repeatable byte pattern covering all 256 values, standing for binary data.
    std::string noise(20000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
    // Each file is refused in turn: binary noise, text before its first section, text with a NUL
    // inside (the length 32 keeps the NUL and what follows), and an empty file.
    const std::pair<const char*, std::string> refused[] = {
        {"Noise.gdf", noise},
        {"Notes.gdf", "Shopping list\r\n[milk]\r\neggs=12\r\n"},
        {"Nul.gdf", std::string("[General]\r\nLastPage=2\r\n\0[Pic1]\r\n", 32)},
        {"Empty.gdf", ""},
    };
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(name);
        clock.now += std::chrono::seconds(1);
        try {
            Import(DataFile(name, text));
            // Reaching this line means the file was accepted, which fails the test.
            FAIL();
        } catch (const Error& e) {
            EXPECT_NE(
                std::string(e.what()).find(std::string(name) + "\" is not a gallery data file"),
                std::string::npos)
                << e.what();
        }
        // After every refusal the store still holds one gallery, and the gallery opened by the
        // first import is still open.
        EXPECT_EQ(state.Store().SelectGalleries().size(), 1u);
        EXPECT_EQ(state.GalleryId, open);
    }
}

// 10000 extra sections of 500 characters each plus a 5,000,000-character title, about 10.2 million
// bytes in all, must come through whole while only Pic3 becomes a picture.
TEST_F(GalleryImportTest, AHugeFileWithThousandsOfSectionsIsImportedWhole) {
    std::string text = "[General]\r\nLastPage=2\r\n[Pic3]\r\nPic=" +
                       PictureText(EncodeJpeg(fixtures::Pattern(30, 30), 80)) + "\r\n";
    for (int i = 0; i < 10000; ++i)
        text += "[Extra" + std::to_string(i) + "]\r\nKey=" + std::string(500, 'v') + "\r\n";
    text += "[Pic4]\r\nTitle1=" + std::string(5'000'000, 'l') + "\r\n";
    Import(DataFile("Huge.gdf", text));
    EXPECT_EQ(state.Store().PictureCount(state.GalleryId), 1);
    EXPECT_EQ(window.visiblePages, 2);
    EXPECT_EQ(state.GalleryIni.ReadString("Extra9999", "Key", ""), std::string(500, 'v'));
    EXPECT_EQ(state.GalleryIni.ReadString("Pic4", "Title1", "").size(), 5'000'000u);
    EXPECT_GT(Settings().size(), 10'000'000u);
}
