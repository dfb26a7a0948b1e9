#include "ClassicPages.h"

#include "CommaText.h"
#include "Frames.h"
#include "HtmlText.h"
#include "OriginalsArchive.h"
#include "OutputManifest.h"
#include "PageLanguage.h"

namespace picturon {

namespace fs = std::filesystem;

namespace {

struct FirstPicture { // the picture a page shows when it opens, texts as typed
    int Slot = 0;
    std::string Title;
    std::string Description;
};

} // namespace

ClassicPages::ClassicPages(PageStyle::Parts parts) : P_(parts) {}

void ClassicPages::Generate(int page, int language) {
    const std::vector<std::string> lines = PageLines(page, language);
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    // Every line is followed by CRLF, the last one included.
    P_.Output.Write(PageGenerator::PageFileName(page, language), text);
    // Asked for after every page, whether or not this page shows an empty slot or uses a
    // background picture.
    P_.Pictures.BlankThumbnail();
    P_.Pictures.BackgroundPicture();
}

std::string ClassicPages::LanguageSwitchEntry(int language) {
    const GallerySettings& s = P_.Inputs.Settings;
    // Any language other than 1 takes the second language's icon and name.
    const int icon = language == 1 ? s.LanguageIcon1 : s.LanguageIcon2;
    const std::string name = HtmlTextEscape(language == 1 ? s.Language1 : s.Language2);
    // With icon 0 the entry is the escaped name as plain text and a break, with no link.
    if (icon == 0)
        return name + "<br>";
    P_.Pictures.LanguageIcon(language);
    // The icon links to that language's index file and shows Language1.jpg or Language2.jpg, which
    // LanguageIcon was just asked for; the name is the alt text.
    return "<a href=\"" + IndexFileName(language) + "\"><img src=\"Language" +
           std::to_string(language) + ".jpg\" border=\"0\" alt=\"" + name + "\"></a>";
}

std::string ClassicPages::DownloadLink(int language) const {
    const PageGenerator::Inputs& in = P_.Inputs;
    if (!in.OriginalsSize)
        return "";
    const GallerySettings& s = in.Settings;
    // The link text is worded in the page's language; ProgramLanguages is indexed from 0, hence
    // language - 1.
    const PageLanguage lang = LanguageOfPage(language == 1 ? s.Language1 : s.Language2,
                                             in.ProgramLanguages[language - 1]);
    return std::string("<br><a href=\"") + OriginalsArchiveName + "\" download>" +
           HtmlTextEscape(OriginalsLinkText(*in.OriginalsSize, lang.Code)) + "</a>";
}

std::vector<std::string> ClassicPages::PageLines(int page, int language) {
    const GallerySettings& s = P_.Inputs.Settings;
    const bool second = language == 2;
    // Language 2 takes every second-language text; any other value takes the first-language ones.
    const std::string& title = second ? s.Title2 : s.Title1;
    const std::string& copyright = second ? s.Copyright2 : s.Copyright1;
    const std::string& languageWord = second ? s.LanguageWord2 : s.LanguageWord1;
    const std::string& pageWord = second ? s.PageWord2 : s.PageWord1;
    const std::string& closeWord = second ? s.CloseWord2 : s.CloseWord1;
    const std::string folder = "page" + std::to_string(page);
    std::error_code error;
    // Page 3's pictures go into page3, made before the slots are exported into it; failures land
    // in error instead of throwing.
    fs::create_directory(P_.Output.Target() / folder, error);

    std::string links;
    // Page links appear only for more than one page: page 1 links to the language's index file,
    // the others to their page files, so 3 pages read 1 2 3. The break follows either way.
    if (P_.Inputs.PageCount > 1) {
        links = "<font size=\"1\">" + HtmlTextEscape(pageWord) + "</font><br><A HREF=\"" +
                IndexFileName(language) + "\">1</A> ";
        for (int q = 2; q <= P_.Inputs.PageCount; ++q)
            links += "<A HREF=\"" + PageGenerator::PageFileName(q, language) + "\">" +
                     std::to_string(q) + "</A> ";
    }
    links += "<br>";

    std::vector<std::string> lines = {
        "<html><head><title>" + title + "</title><style>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
        "<meta name=\"Generator\" content=\"Picturon by Morbel\">",
        "a:visited{color:black;font-family:verdana}",
        "a:link{color:black;font-family:verdana}",
        "a:hover{color:blue;font-family:verdana}",
        "td {color:black;font-family:verdana;font size:8pt}",
        "p {color:black;font-family:verdana;font size:8pt;text-decoration: none}",
        "h2 {color:black;font-family:verdana;font size:12pt;text-decoration: none}",
        "h5 {color:black;font-family:verdana;font size:6pt;text-decoration: none}",
        "</style>",
        "<script language=\"JavaScript\">",
        "var APic;",
        "var ATitle;",
        "function ShowPic()",
        "{",
        "x = screen.width;",
        "y = screen.height;",
        "Fenster = window.open('','', \"width=\"+x+\",height=\"+y+\",left=0,top=0, "
        "scrollbars=yes\");",
        // The title is HTML as typed, as the page itself shows it; the close word is a
        // plain word, text in the window's HTML.
        "Fenster.document.write('<html><title>" + ScriptBlockEscape(title) + "</title><body>');",
        "Fenster.document.write('<table width=\"100%\" height=\"100%\"><tr><td>');",
        // The title is written as text, so "<" in it shows instead of starting a tag.
        "Fenster.document.write('<center><h2>'+ATitle.replace(/&/g,'&amp;').replace(/</g,'&lt;')+"
        "'</h2><p><img src='+APic+' ></p>');",
        "Fenster.document.write('<a href=\"javascript:window.close();\">" +
            ScriptBlockEscape(HtmlTextEscape(closeWord)) + "</a>');",
        "Fenster.document.write('</td></tr></table></center>')",
        "Fenster.document.write('</body></html>');",
        "Fenster.document.close();",
        "}",
        "function changeImage(SmallPic, BigPic, sTitle, sDescr)",
        "{",
        "APic = BigPic;",
        "ATitle = sTitle;",
        "document.getElementById(\"dasBild\").innerHTML = \"<a href=javascript:ShowPic()><img "
        "src=\"+SmallPic+\" border=0 hspace=5 vspace=5></a>\";",
        "document.getElementById(\"derText\").firstChild.nodeValue = sTitle;",
        "document.getElementById(\"derSubtext\").firstChild.nodeValue = sDescr;",
        "}",
        "</script></head>",
    };
    // add and addAll append in order, so the calls below fix the page's layout from top to bottom.
    const auto add = [&lines](std::string line) { lines.push_back(std::move(line)); };
    const auto addAll = [&lines](const std::vector<std::string>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
    };

    // Background 1 uses bgPic.jpg, which Generate has BackgroundPicture provide; any other value a
    // plain colour.
    add(s.Background == 1 ? "<body background=\"bgPic.jpg\">"
                          : "<body bgcolor=\"" + HtmlColor(s.BackgroundColor) + "\">");
    // CenterAlign wraps everything in a full-size outer table cell, closed again after the main
    // table.
    if (s.CenterAlign)
        add("<table border=\"0\" width=\"100%\" height=\"100%\"><tr><td>");
    add(std::string("<table border=\"0\" cellspacing=\"0\" align=\"center\" ") +
        (s.Maximized ? "width=\"100%\" height=\"100%\"" : "width=\"70%\"") + ">");

    add("<tr><td colspan=\"3\" bgcolor=\"" + HtmlColor(s.TopColor) +
        "\"><center><font size=\"1\">&nbsp;<br></font>");
    add("<font size=\"5\"><b>" + title + "</b></font></center>");
    add("<font size=\"1\">&nbsp;<br></font>");
    add("<tr><td colspan=\"2\" bgcolor=\"" + HtmlColor(s.LeftColor) + "\">");
    add("<center>" + links + "</center></td>");
    // rowspan 7 covers the row of page links and the six thumbnail rows: twelve slots, two to a
    // row.
    add("<td rowspan=\"7\" width=\"100%\" bgcolor=\"" + HtmlColor(s.CenterColor) + "\">");
    add("<font size=\"1\">&nbsp;<br></font>");
    add("<font size=\"4\"><center id=\"derText\">&nbsp;</center></font>");
    addAll(FrameOpeningLines(s.PictureFrame));
    add("<center id=\"dasBild\"></center>");
    addAll(FrameClosingLines(s.PictureFrame));
    // With a frame, a small gap follows the picture before the description.
    if (s.PictureFrame > 0)
        add("<font size=\"1\">&nbsp;<br></font>");
    add("<font size=\"1\"><center id=\"derSubtext\">&nbsp;</center><br></font>");
    add("</td></tr>");

    FirstPicture first;
    // Frame style 1 alone copies frame files, from the frame ChooseFrame picks among those in the
    // frames folder by FrameName; an empty choice copies none.
    if (s.PictureFrame == 1)
        if (const auto frame = ChooseFrame(ListFrames(P_.Inputs.FramesFolder), s.FrameName);
            !frame.empty())
            WriteFrameFiles(P_.Output, P_.Inputs.FramesFolder / frame);
    // SlotDone, when set, runs before each slot's export. Numbers run on across pages: slot 5 of
    // page 3 is picture (3-1)*12+5 = 29.
    for (int slot = 1; slot <= 12; ++slot) {
        if (P_.Inputs.SlotDone)
            P_.Inputs.SlotDone();
        const int number = (page - 1) * 12 + slot;
        const bool occupied = P_.Pictures.ExportSlot(folder, slot, number);
        const std::string k = std::to_string(slot);
        std::string t, d; // as typed, each line of the description followed by a space
        std::string link;
        if (occupied) {
            // Texts sit in a section per picture, Pic29 for picture 29, under keys with the
            // language appended, such as Title1 or Description2.
            const std::string section = "Pic" + std::to_string(number);
            const std::string suffix = std::to_string(language);
            t = P_.Inputs.Texts.ReadString(section, "Title" + suffix, "");
            for (const auto& line : P_.Inputs.Texts.ReadStrings(section, "Description" + suffix))
                d += line + " ";
            // An occupied slot is taken while no title has been taken: with slots 1 and 4 occupied
            // and slot 1 untitled, slot 4 is shown first; with no titles at all, the last occupied
            // slot is.
            if (first.Title.empty())
                first = {slot, t, d};
            // The link carries the slot's image and its _org original with the raw texts escaped
            // for a javascript: href; only afterwards is t escaped for the alt attribute, so link
            // and first keep the typed text.
            link = "javascript:changeImage('" + folder + "/Image" + k + ".jpg','" + folder +
                   "/Image" + k + "_org.jpg','" + ScriptLinkEscape(t) + "','" +
                   ScriptLinkEscape(d) + "')";
            t = ScriptEscape(t);
        }
        // Odd slots open a row and even slots close it, giving six rows of two.
        if (slot % 2 == 1)
            add("<tr>");
        add("<td bgcolor=\"" + HtmlColor(s.LeftColor) + "\">");
        if (occupied)
            add("<a href=\"" + link + "\"><img src=\"" + folder + "/tn_Image" + k +
                ".jpg\" border=\"0\" alt=\"" + t + "\"></a></td>");
        else
            add("<img src=\"tn_blank.jpg\"></td>");
        if (slot % 2 == 0)
            add("</tr>");
    }

    add("<tr><td colspan=\"2\" bgcolor=\"" + HtmlColor(s.BottomColor) + "\">");
    // Both language entries appear only with UseLanguage 0, which publishes both languages;
    // otherwise this cell stays empty.
    if (s.UseLanguage == 0) {
        add("<center><font size=\"1\">" + HtmlTextEscape(languageWord) + "</font><br>");
        add("<font size=\"2\"><a href=\"index.html\">");
        add(LanguageSwitchEntry(1));
        add(LanguageSwitchEntry(2));
    }
    add("</td>");
    add("<td bgcolor=\"" + HtmlColor(s.BottomColor) + "\"><center><font size=\"2\">&copy; " +
        copyright + DownloadLink(language) + "</font></center></td></tr>");
    add("</table><br></p>");
    if (s.CenterAlign)
        add("</td></tr></table>");

    // first's texts are still as typed here, since they were taken before t was escaped.
    const std::string n = std::to_string(first.Slot);
    add("<script language=\"JavaScript\">");
    // Inside the script element entities are not decoded: its texts are escaped for it.
    add("changeImage('" + folder + "/Image" + n + ".jpg','" + folder + "/Image" + n +
        "_org.jpg','" + ScriptBlockEscape(first.Title) + "','" +
        ScriptBlockEscape(first.Description) + "');");
    add("</script>");
    add("</body></html>");
    return lines;
}

} // namespace picturon
