// The modern page style: its setting, its files and what its pages tell browsers.
#include "ColorContrast.h"
#include "CreateRun.h"
#include "OutputManifest.h"
#include "PageLanguage.h"
#include "PublishHarness.h"
#include "RunRecord.h"
#include "SiteIcon.h"
#include "WebpCodec.h"

#include <gtest/gtest.h>
#include <set>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

class ModernPagesTest : public testing::Test, public PublishHarness {
protected:
    // Every test of this fixture uses the modern style with two named languages.
    ModernPagesTest() {
        settings.PageStyle = 1;
        settings.Language1 = "English";
        settings.Language2 = "Deutsch";
    }

    // Returns the run's list of what was left out; an empty list means all was published.
    std::vector<std::string> Run(int pages = 1) {
        return CreateRun({Inputs(pages), {}, {}, dir / "home"}).Run();
    }
    std::string Page(const std::string& file) { return fixtures::ReadBytes(Site() / file); }
    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

} // namespace

// Default settings write neither "Page style" nor "Photo details". Once chosen, both keys are
// written even after going back to classic.
TEST(ModernSettingsTest, PageStyleIsWrittenOnceChosenAndReadInAnyCase) {
    TMegaIni ini;
    SessionPasswordStore passwords;
    GallerySettings s;
    WriteGallerySettings(ini, s, passwords, "");
    EXPECT_EQ(ini.ReadString("Gallery", "Page style", "absent"),
              "absent"); // classic stays as it was
    EXPECT_EQ(ini.ReadString("Gallery", "Photo details", "absent"), "absent");

    s.PageStyle = 1;
    s.PhotoDetails = true;
    WriteGallerySettings(ini, s, passwords, "");
    EXPECT_EQ(ini.ReadString("Gallery", "Page style", ""), "Modern");
    EXPECT_EQ(ReadGallerySettings(ini, passwords, "").PageStyle, 1);
    EXPECT_TRUE(ReadGallerySettings(ini, passwords, "").PhotoDetails);

    s.PageStyle = 0;
    s.PhotoDetails = false;
    WriteGallerySettings(ini, s, passwords, "");
    EXPECT_EQ(ini.ReadString("Gallery", "Page style", ""), "Classic");
    EXPECT_EQ(ini.ReadString("Gallery", "Photo details", ""), "0");

    // The style is read without regard to case, and an unknown name gives classic.
    const std::pair<const char*, int> typedStyles[] = {{"modern", 1}, {"MODERN", 1}, {"Fancy", 0}};
    for (const auto& [typed, style] : typedStyles) {
        ini.WriteString("Gallery", "Page style", typed); // as the command line's "set" may
        EXPECT_EQ(ReadGallerySettings(ini, passwords, "").PageStyle, style) << typed;
    }
}

TEST_F(ModernPagesTest, PicturesAreUnpaddedJpegAndWebpOfTheSameSizes) {
    // 1600 x 900 fits 800 x 600 as 800 x 450, and the small copy as 400 x 225. For 600 x 800 the
    // height limit gives 450 x 600, and the small copy keeps width 400, so its height is 800 * 400
    // / 600 = 533.
    AddPicture(1, 1600, 900);
    AddPicture(2, 600, 800);
    ASSERT_TRUE(Run().empty());

    const struct {
        const char* Name;
        int Width, Height;
    } expected[] = {{"page1/Image1_org", 800, 450},
                    {"page1/Image1", 400, 225},
                    {"page1/Image2_org", 450, 600},
                    {"page1/Image2", 400, 533}}; // as wide as the tile it fills
    for (const auto& file : expected) {
        const Bitmap jpeg = Picture(std::string(file.Name) + ".jpg");
        EXPECT_EQ(jpeg.Width(), file.Width) << file.Name;
        EXPECT_EQ(jpeg.Height(), file.Height) << file.Name;
        const WebpSize webp = ReadWebpSize(Page(std::string(file.Name) + ".webp"));
        EXPECT_EQ(webp.Width, file.Width) << file.Name;
        EXPECT_EQ(webp.Height, file.Height) << file.Name;
    }
    const std::string index = Page("index.html");
    EXPECT_TRUE(Holds(index, "srcset=\"page1/Image1.webp 400w, page1/Image1_org.webp 800w\""));
    EXPECT_TRUE(Holds(index, "width=\"400\" height=\"225\""));
    EXPECT_TRUE(Holds(index, "data-width=\"450\" data-height=\"600\""));
    // The first picture is fetched first, the rest as they come into view.
    EXPECT_TRUE(Holds(index, "alt=\"Image1.jpg\" fetchpriority=\"high\" decoding"));
    EXPECT_TRUE(Holds(index, "alt=\"Image2.jpg\" loading=\"lazy\" decoding"));

    // The site's icon: the first picture's colour in a 32 x 32 icon the pages name.
    EXPECT_TRUE(Holds(index, "<link rel=\"icon\" href=\"favicon.ico\""));
    const std::string icon = Page("favicon.ico");
    // The icon has a fixed size: 62 leading bytes, 32 x 32 pixels of 4 bytes each and 32 rows of 4
    // more bytes.
    ASSERT_EQ(icon.size(), 6u + 16 + 40 + 32 * 32 * 4 + 32 * 4);
    EXPECT_EQ(icon.substr(0, 8), std::string("\0\0\1\0\1\0\x20\x20", 8));
    const auto channel = [&icon](std::size_t at) { return static_cast<int>(icon[at] & 0xFF); };
    // The middle pixel is row 16, column 16, at 4 bytes each, after the 62 leading bytes. It must
    // carry the first picture's colour, near red 200 and green and blue 40.
    const std::size_t middle = 6 + 16 + 40 + (16 * 32 + 16) * 4; // blue, green, red, alpha
    EXPECT_NEAR(channel(middle), 40, 8);
    EXPECT_NEAR(channel(middle + 1), 40, 8);
    EXPECT_NEAR(channel(middle + 2), 200, 8);
    EXPECT_EQ(channel(middle + 3), 255);

    // Every file is one the manifest may name, so a later run and the upload know them all.
    std::set<std::string> onDisk;
    // Lists every published file by its relative path, leaving out the manifest and the run
    // record. This list must equal the manifest.
    for (const auto& entry : fs::recursive_directory_iterator(Site()))
        if (entry.is_regular_file() && entry.path().filename() != OutputManifestName &&
            entry.path().filename() != RunRecordName)
            onDisk.insert(fs::relative(entry.path(), Site()).generic_string());
    const auto listed = ReadOutputManifest(Site());
    ASSERT_TRUE(listed);
    EXPECT_EQ(std::set<std::string>(listed->begin(), listed->end()), onDisk);
    for (const char* file :
         {"gallery.css", "gallery.js", "favicon.ico", "index2.html", "page1/Image2_org.webp"})
        EXPECT_TRUE(onDisk.count(file)) << file;
    EXPECT_FALSE(onDisk.count("page1/tn_Image1.jpg"));
    // Each of these names resembles a gallery output, but IsGalleryOutputName must refuse it.
    for (const char* name : {"page7/Image1.webp", "page1/tn_Image1.webp", "page1/Image13.webp",
                             "gallery.css.map", "page1/gallery.js"})
        EXPECT_FALSE(IsGalleryOutputName(name)) << name;
}

// Each case starts from an empty gallery and site folder, so no icon is left over from the
// previous case.
TEST_F(ModernPagesTest, EverySiteHasAnIconFromItsFirstPictureElseADrawnOne) {
    const struct {
        const char* Case;
        int Number, Pages;
        bool FromPicture;
    } cases[] = {{"no picture at all", 0, 1, false},
                 {"the first picture on the second page", 13, 2, true},
                 {"a picture only past the published pages", 13, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        store.DeleteGallery(id);
        store.InsertGallery(id, "Icons");
        fs::remove_all(Site());
        if (c.Number)
            AddPicture(c.Number, 64, 48);
        ASSERT_TRUE(Run(c.Pages).empty());
        EXPECT_TRUE(Holds(Page("index.html"), "<link rel=\"icon\" href=\"favicon.ico\""));
        const std::string icon = Page("favicon.ico");
        ASSERT_EQ(icon.size(), DrawnSiteIcon().size());
        EXPECT_EQ(icon == DrawnSiteIcon(), !c.FromPicture);
        if (c.FromPicture) { // the picture's red in the middle
            EXPECT_GT(icon[6 + 16 + 40 + (16 * 32 + 16) * 4 + 2] & 0xFF, 180);
        }
    }
}

TEST_F(ModernPagesTest, TextsShowAsTextAndPagesNameTheirLanguage) {
    AddPicture(1, 64, 48);
    AddPicture(2, 64, 48);
    AddPicture(13, 64, 48);
    AddPicture(14, 64, 48);
    texts.WriteString("Pic14", "Title2", "Hafen & <Boot>");
    // A title that tries to close the script element and open its own must show only as escaped
    // text.
    const std::string hostile = "Tom's <b>\"best\"</b> & </script><script>alert(1)</script>";
    texts.WriteString("Pic1", "Title1", hostile);
    // The description's two lines are joined with "<br>"; the second line is non-ASCII text and
    // passes through unchanged.
    texts.WriteStrings("Pic1", "Description1", {"a < b", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"});
    settings.Title1 = "Trip <i>";
    settings.Copyright1 = "Me & you";
    settings.LanguageIcon2 = 5;
    ASSERT_TRUE(Run(2).empty());

    const std::string index = Page("index.html");
    EXPECT_TRUE(Holds(index, "<html lang=\"en\" dir=\"ltr\">"));
    EXPECT_TRUE(Holds(index, "<title>Trip &lt;i&gt; (1/2)</title>"));
    EXPECT_TRUE(Holds(index, "<meta name=\"description\" content=\"a &lt; b "
                             "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\">"));
    EXPECT_TRUE(Holds(index, "alt=\"Tom&#39;s &lt;b&gt;&quot;best&quot;&lt;/b&gt; &amp; "
                             "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""));
    EXPECT_FALSE(Holds(index, "<script>alert"));
    // The first "</script>" in the page is the one closing the gallery.js tag, so no text ended a
    // script early.
    EXPECT_EQ(index.find("</script>"), index.find("<script src=\"gallery.js\" defer></script>") +
                                           std::string("<script src=\"gallery.js\" defer>").size());
    EXPECT_TRUE(Holds(index, "a &lt; b<br>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
    EXPECT_TRUE(Holds(index, "alt=\"Image2.jpg\"")); // no title: the picture's file name
    EXPECT_TRUE(Holds(index, "&copy; Me &amp; you"));
    EXPECT_TRUE(Holds(index, "<meta property=\"og:image\" content=\"page1/Image1_org.jpg\">"));
    EXPECT_TRUE(Holds(index, "<meta name=\"twitter:card\" content=\"summary_large_image\">"));
    EXPECT_TRUE(Holds(index, "hreflang=\"de\" lang=\"de\"><img src=\"Language2.jpg\""));
    EXPECT_TRUE(fs::exists(Site() / "Language2.jpg"));

    // The second language's second page is in German and marks itself as the current page.
    const std::string second = Page("pageB2.html");
    EXPECT_TRUE(Holds(second, "<html lang=\"de\" dir=\"ltr\">"));
    EXPECT_TRUE(Holds(second, ">Zu den Bildern springen</a>"));
    EXPECT_TRUE(Holds(second, "<a href=\"pageB2.html\" aria-current=\"page\">2</a>"));
    EXPECT_FALSE(Holds(second, "og:image")); // sharing tags on the first pages only
    // Without texts of its first picture: the gallery's title and the pictures' titles.
    EXPECT_TRUE(Holds(second, "<meta name=\"description\" content=\"Galerie: Hafen &amp; "
                              "&lt;Boot&gt;\">"));
}

TEST_F(ModernPagesTest, ColoursHardToReadAndUnknownLanguagesAreReported) {
    AddPicture(1, 64, 48);
    // Colour values keep red in the lowest byte, so 0x00FFFF is yellow. Only the dark grey is
    // reported: the test expects exactly two warnings.
    settings.TopColor = 0x202020;  // dark grey
    settings.LeftColor = 0x00FFFF; // yellow: black reads well
    settings.Language2 = "Klingon";
    CreateRun run({Inputs(), {}, {}, dir / "home"});
    EXPECT_TRUE(run.Run().empty()); // nothing was left out
    const auto& warnings = run.Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    // Each remark names the setting to change and where it is.
    EXPECT_TRUE(Holds(warnings[0], "color #202020 of \"Title bar\" on the Colors page"))
        << warnings[0];
    EXPECT_TRUE(Holds(warnings[0], "white text")) << warnings[0];
    EXPECT_TRUE(Holds(warnings[1], "\"Klingon\"")) << warnings[1];
    EXPECT_TRUE(Holds(warnings[1], "\"Language name\" of language 2 on the Translations page"))
        << warnings[1];
    EXPECT_TRUE(Holds(Page("index.html"), "--top:#202020;--top-text:#ffffff;"));
    // A name not known, like none, leaves the page in the program's language.
    EXPECT_TRUE(Holds(Page("index2.html"), "<html lang=\"de\" dir=\"ltr\">"));
    // Colours chosen stay as chosen in a dark scheme; those left to the system follow it.
    const std::string index = Page("index.html");
    // Only colours left to the system get a dark-scheme value. The dark block names the centre
    // colour but neither the top nor the left one.
    const std::size_t dark = index.find("@media (prefers-color-scheme: dark){:root{");
    ASSERT_NE(dark, std::string::npos);
    const std::string darkColours = index.substr(dark, index.find('}', dark) - dark);
    EXPECT_TRUE(Holds(darkColours, "--center:#181818;--center-text:#ececec;")) << darkColours;
    EXPECT_FALSE(Holds(darkColours, "--top:")) << darkColours;
    EXPECT_FALSE(Holds(darkColours, "--left:")) << darkColours;
}

TEST_F(ModernPagesTest, UnnamedLanguagesAreTheProgramsAndEveryPageNamesOne) {
    AddPicture(1, 64, 48);
    settings.Language1 = settings.Language2 = "";
    settings.TopColor = settings.LeftColor = settings.CenterColor = settings.BottomColor =
        settings.BackgroundColor = 0xCCEEFF; // a light cream: black text reads well
    const fs::path resources = fs::path(PICTURON_SOURCE_DIR) / "resources";
    // With no language names set, the languages come from the German program language file given
    // last. The first page is then German and the second English.
    CreateRun::Inputs inputs = CreateRun::For({store,
                                               id,
                                               texts,
                                               settings,
                                               1,
                                               resources,
                                               dir / "home",
                                               {},
                                               resources / "LScripts/German.lng"});
    EXPECT_EQ(inputs.Pages.ProgramLanguages, (std::array<std::string, 2>{"Deutsch", "English"}));
    CreateRun run(std::move(inputs));
    ASSERT_TRUE(run.Run().empty());
    EXPECT_TRUE(run.Warnings().empty()); // nothing the user left out is a slip
    EXPECT_TRUE(Holds(Page("index.html"), "<html lang=\"de\" dir=\"ltr\">"));
    EXPECT_TRUE(Holds(Page("index2.html"), "<html lang=\"en\" dir=\"ltr\">"));
    // Every colour chosen: no dark scheme.
    EXPECT_FALSE(Holds(Page("index.html"), "prefers-color-scheme"));
}

TEST(PageLanguageTest, NamesAndCodesGiveTheLanguage) {
    const struct {
        const char* Name;
        const char* Code;
        bool RightToLeft;
    } cases[] = {{"English", "en", false},  {" deutsch ", "de", false}, {"German", "de", false},
                 {"pt-BR", "pt-BR", false}, {"EN", "en", false},        {"עברית", "he", true},
                 {"ar", "ar", true},        {"Klingon", "", false},     {"", "", false},
                 {"e-", "", false},         {"de\"x", "", false}};
    for (const auto& c : cases) {
        const PageLanguage language = LanguageOfName(c.Name);
        EXPECT_EQ(language.Code, c.Code) << c.Name;
        EXPECT_EQ(language.RightToLeft, c.RightToLeft) << c.Name;
    }
    // A regional code falls back to its base language's words, and an empty code gives English.
    EXPECT_STREQ(WordsFor("de-AT").Close, "Schließen");
    EXPECT_STREQ(WordsFor("").Close, "Close");
}

TEST(ColorContrastTest, RatiosAndTheReadableTextColour) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    // Grey 119 on white falls just short of 4.5, at about 4.48.
    EXPECT_NEAR(ContrastRatio({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    // TextColorOn picks black on light colours and white on dark ones.
    EXPECT_EQ(TextColorOn({255, 255, 225}), (Rgb{0, 0, 0}));
    EXPECT_EQ(TextColorOn({0, 0, 128}), (Rgb{255, 255, 255}));
    EXPECT_EQ(CssColor({255, 0, 16}), "#ff0010");
}

TEST_F(ModernPagesTest, PublishedPicturesCarryNoneOfThePhotosMetadata) {
    // A phone photo turned by its EXIF block: the files are upright and the block is gone.
    const std::string photo =
        fixtures::WithExifOrientation(EncodeJpeg(fixtures::Pattern(60, 40), 95), 6);
    store.StorePictureRow(id, 1, photo, "");
    settings.PhotoDetails = true; // the block says nothing worth a line
    ASSERT_TRUE(Run().empty());
    for (const char* file : {"page1/Image1.jpg", "page1/Image1_org.jpg"}) {
        const std::string bytes = Page(file);
        EXPECT_EQ(bytes.find("Exif"), std::string::npos) << file;
        EXPECT_EQ(ReadJpegHeader(bytes).Width, 40) << file;
    }
    EXPECT_EQ(ReadWebpSize(Page("page1/Image1_org.webp")).Width, 40);
    const std::string index = Page("index.html");
    const std::string details = "class=\"details\">"; // the viewer's, and no picture's
    // The details class must occur once, in the viewer, since this EXIF block has nothing worth
    // showing for the picture.
    EXPECT_EQ(index.find(details), index.rfind(details));
}
