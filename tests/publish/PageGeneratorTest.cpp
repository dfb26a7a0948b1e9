/*
 * Tests PageGenerator through the PublishHarness fixture: each test puts pictures into the store,
 * texts into the picture sections and values into the gallery settings, then builds a generator
 * from Inputs() and calls GeneratePage(page, language). The generated HTML and pictures are read
 * back from Site(), either as lines without their CRLF endings or as raw bytes. When settings
 * change, the tests build a new generator; when one generator serves both languages, it must reuse
 * the pictures it has already exported. The last two tests check that plain words reach the pages
 * unchanged and byte-for-byte, and that markup typed as a word reaches them only as text.
 */
#include "PageGenerator.h"

#include "Errors.h"
#include "PublishHarness.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace picturon;
namespace fs = std::filesystem;

namespace {

// Joins the gtest fixture with the harness, which supplies settings, texts, store, id, AddPicture,
// Inputs, Site, Lines and Picture.
class PageGeneratorTest : public testing::Test, public PublishHarness {
protected:
    // Compares whole lines, so a line that merely contains the text does not count.
    bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(PageGeneratorTest, AOnePagePageHasTheExactLines) {
    AddPicture(3, 64, 48);
    texts.WriteString("Pic3", "Title1", "Sea");
    texts.WriteStrings("Pic3", "Description1", {"Blue"});
    settings.Title1 = "My trip";
    settings.TopColor = 255;
    // Page 1 in language 1 is written as index.html.
    PageGenerator(Inputs()).GeneratePage(1, 1);

    const std::string raw = fixtures::ReadBytes(Site() / "index.html");
    // The last 16 bytes are the 14-character closing tag plus CRLF, so the file ends with a line
    // break that Lines drops.
    EXPECT_EQ(raw.substr(raw.size() - 16), "</body></html>\r\n");
    const auto lines = Lines("index.html");
    EXPECT_EQ(lines[0], "<html><head><title>My trip</title><style>");
    EXPECT_EQ(lines[1], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    EXPECT_EQ(lines[36], "<body bgcolor=\"#FFFFFF\">");
    EXPECT_EQ(lines[37], "<table border=\"0\" width=\"100%\" height=\"100%\"><tr><td>");
    // TopColor 255 comes out as #FF0000, so the low byte of a colour setting is red.
    EXPECT_EQ(lines[38], "<table border=\"0\" cellspacing=\"0\" align=\"center\" width=\"70%\">");
    EXPECT_EQ(
        lines[39],
        "<tr><td colspan=\"3\" bgcolor=\"#FF0000\"><center><font size=\"1\">&nbsp;<br></font>");
    EXPECT_TRUE(Has(lines, "<center><br></center></td>"));
    // Each description word is followed by one space, so {"Blue"} becomes 'Blue ' in the script
    // call.
    EXPECT_TRUE(Has(lines,
                    "<a href=\"javascript:changeImage('page1/Image3.jpg','page1/Image3_org.jpg',"
                    "'Sea','Blue ')\"><img src=\"page1/tn_Image3.jpg\" border=\"0\" "
                    "alt=\"Sea\"></a></td>"));
    EXPECT_TRUE(
        Has(lines, "changeImage('page1/Image3.jpg','page1/Image3_org.jpg','Sea','Blue ');"));
    // Six rows of two cells give twelve thumbnail slots; one picture fills one, and the other 11
    // show tn_blank.jpg.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<img src=\"tn_blank.jpg\"></td>"), 11);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "<tr>"), 6);
    EXPECT_TRUE(Has(lines, "<center><font size=\"1\"></font><br>")); // both languages, no words
    EXPECT_TRUE(Has(lines, "<br>"));                                 // language 1 without icon
    EXPECT_EQ(lines.back(), "</body></html>");
    for (const char* file :
         {"page1/Image3.jpg", "page1/Image3_org.jpg", "page1/tn_Image3.jpg", "tn_blank.jpg"})
        EXPECT_TRUE(fs::exists(Site() / file)) << file;
    // Only stored pictures are exported; no picture 1 was added.
    EXPECT_FALSE(fs::exists(Site() / "page1/Image1.jpg"));
}

TEST_F(PageGeneratorTest, PageLinksFileNamesAndTheLanguageSwitch) {
    settings.PageWord2 = "Seite";
    settings.Language1 = "Deutsch";
    settings.Language2 = "English";
    settings.LanguageIcon2 = 5;
    // Inputs(3) gives three pages, which shows as the three links checked below.
    PageGenerator generator(Inputs(3));
    generator.GeneratePage(2, 2);
    // Language 2 names its first page index2.html and its later pages pageB<n>.html.
    const auto lines = Lines("pageB2.html");
    EXPECT_TRUE(Has(
        lines, "<center><font size=\"1\">Seite</font><br><A HREF=\"index2.html\">1</A> "
               "<A HREF=\"pageB2.html\">2</A> <A HREF=\"pageB3.html\">3</A> <br></center></td>"));
    EXPECT_TRUE(Has(lines, "Deutsch<br>"));
    EXPECT_TRUE(Has(lines, "<a href=\"index2.html\"><img src=\"Language2.jpg\" border=\"0\" "
                           "alt=\"English\"></a>"));
    // Only language 2 has an icon, so only its flag picture is exported.
    EXPECT_EQ(Picture("Language2.jpg").Width(), 27);
    EXPECT_FALSE(fs::exists(Site() / "Language1.jpg"));
    // A page with no pictures still opens with a changeImage call for Image0 with empty texts.
    EXPECT_TRUE(Has(lines, "changeImage('page2/Image0.jpg','page2/Image0_org.jpg','','');"));

    // With UseLanguage set to 1, the language-1 name line is left out of the page.
    settings.UseLanguage = 1;
    PageGenerator(Inputs(3)).GeneratePage(1, 1);
    EXPECT_FALSE(Has(Lines("index.html"), "Deutsch<br>"));
    // Language 1 names its later pages pageA<n>.html.
    EXPECT_EQ(PageGenerator::PageFileName(4, 1), "pageA4.html");
}

TEST_F(PageGeneratorTest, ThePageOpensWithTheFirstTitledPicture) {
    AddPicture(3, 20, 20);
    AddPicture(5, 20, 20);
    AddPicture(7, 20, 20);
    // The quote, angle brackets and double quotes check escaping in two contexts.
    texts.WriteString("Pic5", "Title1", "Tom's <best> \"shot\"");
    texts.WriteStrings("Pic5", "Description1", {"a", "b"});
    PageGenerator(Inputs()).GeneratePage(1, 1);
    auto lines = Lines("index.html");
    // In the script element entities are not decoded, so the texts are escaped for it.
    EXPECT_TRUE(Has(lines, "changeImage('page1/Image5.jpg','page1/Image5_org.jpg','Tom\\'s "
                           "\\x3Cbest\\x3E \\x22shot\\x22','a b ');"));
    // Inside the href attribute the same title is escaped differently: backslashes before the
    // angle brackets and &#34; for the double quotes.
    EXPECT_TRUE(
        Has(lines, "<a href=\"javascript:changeImage('page1/Image5.jpg','page1/Image5_org.jpg',"
                   "'Tom\\'s \\<best\\> &#34;shot&#34;','a b ')\"><img src=\"page1/tn_Image5.jpg\" "
                   "border=\"0\" alt=\"Tom\\'s \\<best\\> &#34;shot&#34;\"></a></td>"));

    // With no titled picture left, the page opens with picture 7 rather than picture 3.
    texts.EraseSection("Pic5");
    PageGenerator(Inputs()).GeneratePage(1, 1);
    EXPECT_TRUE(
        Has(Lines("index.html"), "changeImage('page1/Image7.jpg','page1/Image7_org.jpg','','');"));
}

TEST_F(PageGeneratorTest, ExportedPicturesHaveTheirBoxSizes) {
    // Colour settings keep red in the low byte, so 0x00FF00 is green and 0x0000FF red.
    settings.CenterColor = 0x00FF00; // green bars beside the page picture
    settings.LeftColor = 0x0000FF;   // red bands on thumbnails
    AddPicture(1, 1600, 900);
    AddPicture(2, 640, 480);
    AddPicture(3, 300, 400);
    PageGenerator(Inputs()).GeneratePage(1, 1);

    // 1600×900 halves to 800×450 inside the 800×600 box, leaving 75-pixel white bars above and
    // below; y=30 lies in the top bar and y=300 in the picture.
    const Bitmap wideBig = Picture("page1/Image1_org.jpg");
    EXPECT_EQ(wideBig.Width(), 800);
    EXPECT_EQ(wideBig.Height(), 600);
    EXPECT_GT(wideBig.PixelColor(400, 30).G, 240); // white bar above
    EXPECT_LT(wideBig.PixelColor(400, 300).G, 80);
    // The page picture is the big box at half size, bars included.
    const Bitmap widePage = Picture("page1/Image1.jpg");
    EXPECT_EQ(widePage.Width(), 400);
    EXPECT_EQ(widePage.Height(), 300);
    EXPECT_GT(widePage.PixelColor(200, 10).B, 200); // the white bars, scaled

    // A 640×480 picture fits the big box and keeps its width, but the page picture is still 400
    // wide.
    EXPECT_EQ(Picture("page1/Image2_org.jpg").Width(), 640);
    EXPECT_EQ(Picture("page1/Image2.jpg").Width(), 400);

    EXPECT_EQ(Picture("page1/Image3_org.jpg").Width(), 300);
    // 300×400 in a 400×300 box scales to 225×300, leaving about 87 pixels on each side; x=40 falls
    // in the green CenterColor bar and x=200 in the picture.
    const Bitmap tallPage = Picture("page1/Image3.jpg");
    EXPECT_EQ(tallPage.Width(), 400);
    EXPECT_EQ(tallPage.Height(), 300);
    const Rgb bar = tallPage.PixelColor(40, 150);
    EXPECT_GT(bar.G, 200);
    EXPECT_LT(bar.R, 60);
    EXPECT_GT(tallPage.PixelColor(200, 150).R, 150);

    // Thumbnails are square 48×48 whatever the picture's shape; the top row carries the red
    // LeftColor band.
    const Bitmap thumb = Picture("page1/tn_Image1.jpg");
    EXPECT_EQ(thumb.Width(), 48);
    EXPECT_EQ(thumb.Height(), 48);
    EXPECT_GT(thumb.PixelColor(24, 1).R, 200);
    EXPECT_LT(thumb.PixelColor(24, 1).G, 60);
    const Bitmap blank = Picture("tn_blank.jpg");
    EXPECT_GT(blank.PixelColor(5, 5).R, 240);
}

TEST_F(PageGeneratorTest, TheSecondLanguageReusesThePictures) {
    AddPicture(1, 100, 80);
    PageGenerator generator(Inputs());
    generator.GeneratePage(1, 1);
    const auto written = fs::last_write_time(Site() / "page1/Image1.jpg");
    fs::remove(Site() / "page1/tn_Image1.jpg");
    // Back-dates the page picture so that a rewrite by the second call would show as a changed
    // time.
    fs::last_write_time(Site() / "page1/Image1.jpg", written - std::chrono::hours(1));
    // The same generator is used again for language 2, which writes index2.html.
    generator.GeneratePage(1, 2);
    // The unchanged time proves the existing page picture was not written again, while the deleted
    // thumbnail was.
    EXPECT_EQ(fs::last_write_time(Site() / "page1/Image1.jpg"), written - std::chrono::hours(1));
    EXPECT_TRUE(fs::exists(Site() / "page1/tn_Image1.jpg")); // missing alone, made alone
    EXPECT_TRUE(fs::exists(Site() / "index2.html"));
}

TEST_F(PageGeneratorTest, QualityIsClampedAndSizesMustBeWholeNumbers) {
    AddPicture(1, 300, 200, std::nullopt);
    // 150 lies above the quality range and 0 below it; both are clamped, and the lowest quality
    // gives a file under a third of the size of the best.
    settings.OutputQuality = "150";
    PageGenerator(Inputs()).GeneratePage(1, 1);
    const auto best = fixtures::ReadBytes(Site() / "page1/Image1_org.jpg").size();
    fs::remove_all(Site() / "page1");
    settings.OutputQuality = "0";
    PageGenerator(Inputs()).GeneratePage(1, 1);
    EXPECT_LT(fixtures::ReadBytes(Site() / "page1/Image1_org.jpg").size(), best / 3);

    fs::remove_all(Site());
    fs::create_directory(Site());
    // The letter O makes the width not a whole number; the error names the setting.
    settings.MaxBigWidth = "8OO";
    try {
        PageGenerator(Inputs()).GeneratePage(1, 1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Max big width"), std::string::npos);
    }
    // Validation fails before anything is written into the site folder.
    EXPECT_TRUE(fs::is_empty(Site()));
}

TEST_F(PageGeneratorTest, ARowWithoutAPictureIsLeftOutAndABrokenOneNamed) {
    AddPicture(1, 40, 40);
    // A row an older version left without its picture.
    store.Database().Execute("INSERT INTO Pics(ProjectId, Num, Format) VALUES(?, 2, 'jpg')", {id});
    PageGenerator generator(Inputs());
    generator.GeneratePage(1, 1);
    // A row without a picture is not fatal: it is recorded in Problems() and its slot shows the
    // blank thumbnail.
    EXPECT_EQ(generator.Problems(), (std::vector<std::string>{"Picture 2 has no stored picture."}));
    EXPECT_TRUE(Has(Lines("index.html"), "<img src=\"tn_blank.jpg\"></td>"));
    EXPECT_FALSE(fs::exists(Site() / "page1/Image2.jpg"));

    // Data that cannot be decoded, unlike missing data, stops the generation with an error that
    // names the picture.
    store.StorePictureBlobs(id, 2, "not a picture", "");
    try {
        PageGenerator(Inputs()).GeneratePage(1, 1);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Picture 2"), std::string::npos) << e.what();
    }
}

TEST_F(PageGeneratorTest, BackgroundPictureAndMaximizedTable) {
    const std::string background = EncodeJpeg(fixtures::Pattern(64, 64), 70);
    settings.Background = 1;
    // The background bytes are copied into bgPic.jpg unchanged; the last check compares them byte
    // for byte.
    settings.BackgroundPicture.LoadFromBytes(background);
    settings.Maximized = true;
    settings.CenterAlign = false;
    settings.PictureFrame = 2;
    PageGenerator(Inputs()).GeneratePage(1, 1);
    const auto lines = Lines("index.html");
    // With Background set, the body uses the picture instead of a colour.
    EXPECT_EQ(lines[36], "<body background=\"bgPic.jpg\">");
    EXPECT_EQ(lines[37], "<table border=\"0\" cellspacing=\"0\" align=\"center\" width=\"100%\" "
                         "height=\"100%\">");
    EXPECT_TRUE(Has(lines,
                    "<table border=\"3\" align=\"center\" cellspacing=\"0\" cellpadding=\"0\" "
                    "bgcolor=\"#FFFFFF\">"));
    const auto end = std::find(lines.begin(), lines.end(), "</table><br></p>");
    ASSERT_NE(end, lines.end());
    // With Maximized set, the outer centring table is not opened, so no </td></tr></table> comes
    // before the script, unlike in OrdinaryPage.
    EXPECT_EQ(*(end + 1), "<script language=\"JavaScript\">"); // no centring table to close
    EXPECT_EQ(fixtures::ReadBytes(Site() / "bgPic.jpg"), background);
}

TEST_F(PageGeneratorTest, ATargetThatCannotBeWrittenGivesAnErrorNamingIt) {
    fs::remove_all(Site());
    // A file stands where the site folder must be, so creating the page's files fails.
    fixtures::WriteBytes(Site(), "a file where the folder should be");
    try {
        PageGenerator(Inputs()).GeneratePage(1, 1);
        FAIL();
    } catch (const std::exception& e) {
        // The error message includes the path of the target that could not be written.
        EXPECT_NE(std::string(e.what()).find(Site().string()), std::string::npos) << e.what();
    }
    // The file in the way is left as it was.
    EXPECT_EQ(fixtures::ReadBytes(Site()), "a file where the folder should be");
}

namespace {

// A page of language 1 of a two-page gallery in both languages, as the pages have always
// been written: titles and copyrights are HTML as typed, the words ordinary.
const char* const OrdinaryPage =
    R"page(<html><head><title>Lake <i>trip</i></title><style>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<meta name="Generator" content="Picturon by Morbel">
a:visited{color:black;font-family:verdana}
a:link{color:black;font-family:verdana}
a:hover{color:blue;font-family:verdana}
td {color:black;font-family:verdana;font size:8pt}
p {color:black;font-family:verdana;font size:8pt;text-decoration: none}
h2 {color:black;font-family:verdana;font size:12pt;text-decoration: none}
h5 {color:black;font-family:verdana;font size:6pt;text-decoration: none}
</style>
<script language="JavaScript">
var APic;
var ATitle;
function ShowPic()
{
x = screen.width;
y = screen.height;
Fenster = window.open('','', "width="+x+",height="+y+",left=0,top=0, scrollbars=yes");
Fenster.document.write('<html><title>Lake \x3Ci\x3Etrip\x3C/i\x3E</title><body>');
Fenster.document.write('<table width="100%" height="100%"><tr><td>');
Fenster.document.write('<center><h2>'+ATitle.replace(/&/g,'&amp;').replace(/</g,'&lt;')+'</h2><p><img src='+APic+' ></p>');
Fenster.document.write('<a href="javascript:window.close();">Close</a>');
Fenster.document.write('</td></tr></table></center>')
Fenster.document.write('</body></html>');
Fenster.document.close();
}
function changeImage(SmallPic, BigPic, sTitle, sDescr)
{
APic = BigPic;
ATitle = sTitle;
document.getElementById("dasBild").innerHTML = "<a href=javascript:ShowPic()><img src="+SmallPic+" border=0 hspace=5 vspace=5></a>";
document.getElementById("derText").firstChild.nodeValue = sTitle;
document.getElementById("derSubtext").firstChild.nodeValue = sDescr;
}
</script></head>
<body bgcolor="#FFFFFF">
<table border="0" width="100%" height="100%"><tr><td>
<table border="0" cellspacing="0" align="center" width="70%">
<tr><td colspan="3" bgcolor="#FFFFFF"><center><font size="1">&nbsp;<br></font>
<font size="5"><b>Lake <i>trip</i></b></font></center>
<font size="1">&nbsp;<br></font>
<tr><td colspan="2" bgcolor="#FFFFFF">
<center><font size="1">Pages</font><br><A HREF="index.html">1</A> <A HREF="pageA2.html">2</A> <br></center></td>
<td rowspan="7" width="100%" bgcolor="#FFFFFF">
<font size="1">&nbsp;<br></font>
<font size="4"><center id="derText">&nbsp;</center></font>
<center id="dasBild"></center>
<font size="1"><center id="derSubtext">&nbsp;</center><br></font>
</td></tr>
<tr>
<td bgcolor="#FFFFFF">
<a href="javascript:changeImage('page1/Image1.jpg','page1/Image1_org.jpg','Sea','Blue ')"><img src="page1/tn_Image1.jpg" border="0" alt="Sea"></a></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
<td bgcolor="#FFFFFF">
<img src="tn_blank.jpg"></td>
</tr>
<tr><td colspan="2" bgcolor="#FFFFFF">
<center><font size="1">Language</font><br>
<font size="2"><a href="index.html">
English<br>
<a href="index2.html"><img src="Language2.jpg" border="0" alt="Español"></a>
</td>
<td bgcolor="#FFFFFF"><center><font size="2">&copy; 2007 Tom &amp; Ann</font></center></td></tr>
</table><br></p>
</td></tr></table>
<script language="JavaScript">
changeImage('page1/Image1.jpg','page1/Image1_org.jpg','Sea','Blue ');
</script>
</body></html>
)page";

// The raw string uses LF line ends while the generator writes CRLF; this turns each LF, including
// the final one, into CRLF.
std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

} // namespace

TEST_F(PageGeneratorTest, OrdinaryWordsGiveTheSamePagesByteForByte) {
    AddPicture(1, 40, 30);
    texts.WriteString("Pic1", "Title1", "Sea");
    texts.WriteStrings("Pic1", "Description1", {"Blue"});
    texts.WriteString("Pic1", "Title2", "Mar");
    texts.WriteStrings("Pic1", "Description2", {"Azul"});
    settings.Title1 = "Lake <i>trip</i>";
    settings.Title2 = "Lago";
    settings.Copyright1 = "2007 Tom &amp; Ann";
    settings.Copyright2 = "2007 Tom";
    settings.Language1 = "English";
    settings.Language2 = "Español";
    settings.LanguageIcon2 = 3;
    settings.LanguageWord1 = "Language";
    settings.LanguageWord2 = "Idioma";
    settings.PageWord1 = "Pages";
    settings.PageWord2 = "Páginas";
    settings.CloseWord1 = "Close";
    settings.CloseWord2 = "Cerrar";
    // One generator writes both languages, as a full run does.
    PageGenerator generator(Inputs(2));
    generator.GeneratePage(1, 1);
    generator.GeneratePage(1, 2);
    // The language-1 page must equal the literal, including the trailing CRLF.
    EXPECT_EQ(fixtures::ReadBytes(Site() / "index.html"), WithCrLf(OrdinaryPage));

    // The page of language 2 differs in its texts alone.
    std::vector<std::string> second = Lines("index.html");
    // Starting from the language-1 lines, replaces only the lines whose texts differ by language;
    // at() throws if an index falls outside the page.
    for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{
             {0, "<html><head><title>Lago</title><style>"},
             {19, "Fenster.document.write('<html><title>Lago</title><body>');"},
             {22, "Fenster.document.write('<a href=\"javascript:window.close();\">Cerrar</a>');"},
             {40, "<font size=\"5\"><b>Lago</b></font></center>"},
             {43, "<center><font size=\"1\">Páginas</font><br><A HREF=\"index2.html\">1</A> "
                  "<A HREF=\"pageB2.html\">2</A> <br></center></td>"},
             {52, "<a href=\"javascript:changeImage('page1/Image1.jpg','page1/Image1_org.jpg',"
                  "'Mar','Azul ')\"><img src=\"page1/tn_Image1.jpg\" border=\"0\" "
                  "alt=\"Mar\"></a></td>"},
             {87, "<center><font size=\"1\">Idioma</font><br>"},
             {92, "<td bgcolor=\"#FFFFFF\"><center><font size=\"2\">&copy; 2007 "
                  "Tom</font></center></td></tr>"},
             {96, "changeImage('page1/Image1.jpg','page1/Image1_org.jpg','Mar','Azul ');"}})
        second.at(line) = text;
    // Joins the lines again with CRLF after each line, the last one included, to match the file
    // byte for byte.
    std::string expected;
    for (const auto& line : second)
        expected += line + "\r\n";
    EXPECT_EQ(fixtures::ReadBytes(Site() / "index2.html"), expected);
}

TEST_F(PageGeneratorTest, PlainWordsReachThePagesAndThePictureWindowOnlyAsText) {
    using Word = std::string GallerySettings::*;
    // Name labels failure messages, Typed points at the setting under test, and the icons decide
    // whether a language name also appears as a flag's alt text.
    struct Field {
        const char* Name;
        Word Typed;
        int Icon1 = 0, Icon2 = 0; // a language name under its flag is the flag's alt text
    };
    // Each language name is tried once without an icon and once with icon 4, so it is checked both
    // as text and as alt text.
    const Field fields[] = {
        {"Language 1", &GallerySettings::Language1},
        {"Language 1 under its flag", &GallerySettings::Language1, 4},
        {"Language 2", &GallerySettings::Language2},
        {"Language 2 under its flag", &GallerySettings::Language2, 0, 4},
        {"Language word 1", &GallerySettings::LanguageWord1},
        {"Language word 2", &GallerySettings::LanguageWord2},
        {"Page word 1", &GallerySettings::PageWord1},
        {"Page word 2", &GallerySettings::PageWord2},
        {"Close word 1", &GallerySettings::CloseWord1},
        {"Close word 2", &GallerySettings::CloseWord2},
    };
    // Each word as typed and as it must stand wherever the word goes: in the page's text,
    // in an attribute, and in the script that writes the picture window's HTML.
    const std::pair<std::string, std::string> words[] = {
        {"<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"},
        {"\"><script>alert(2)</script>", "&quot;&gt;&lt;script&gt;alert(2)&lt;/script&gt;"},
        {"</script><script>alert(3)</script>",
         "&lt;/script&gt;&lt;script&gt;alert(3)&lt;/script&gt;"},
        {"');alert(4);//", "&#39;);alert(4);//"},
        {"Tom & Ann", "Tom &amp; Ann"},
    };
    // Generates page 1 in both languages with one generator and joins the two files, so a word is
    // checked on both pages at once.
    const auto pages = [this] {
        PageGenerator generator(Inputs(2));
        std::string text;
        for (const int language : {1, 2}) {
            generator.GeneratePage(1, language);
            text += fixtures::ReadBytes(Site() / PageGenerator::PageFileName(1, language));
        }
        return text;
    };
    // Each field starts from the same settings, so a word from an earlier field cannot leak into
    // the next one.
    const GallerySettings plain = settings;
    for (const Field& field : fields) {
        settings = plain;
        settings.LanguageIcon1 = field.Icon1;
        settings.LanguageIcon2 = field.Icon2;
        settings.*field.Typed = "Wort";
        // Wort has nothing to escape, so this page shows every place the word lands; the assert
        // guards against a field that never appears.
        const std::string neutral = pages();
        ASSERT_NE(neutral.find("Wort"), std::string::npos) << field.Name;
        for (const auto& [typed, asText] : words) {
            settings.*field.Typed = typed;
            std::string expected = neutral;
            // Replaces each Wort with the escaped form and searches again after the inserted text.
            // For example, Tom & Ann becomes Tom &amp; Ann, 13 characters, and the search resumes
            // at at+13.
            for (auto at = expected.find("Wort"); at != std::string::npos;
                 at = expected.find("Wort", at + asText.size()))
                expected.replace(at, 4, asText);
            // One escaped form is expected in every context, page text, attribute and window
            // script, so the pages must equal the neutral pages with each Wort replaced.
            EXPECT_EQ(pages(), expected) << field.Name << " holding " << typed;
        }
    }
}
