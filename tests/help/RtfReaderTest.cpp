/*
 * Tests ReadRtf, which turns RTF bytes into StyledText: text, character runs with styles,
 * paragraphs and link targets. The cases cover code pages, font charsets, Unicode escapes with
 * fallbacks, skipped destinations, formatting and fields. MarkWebAddresses and LinkTarget add
 * links for addresses written into the text. The tests also require that hostile input raises an
 * Error naming the problem and its byte position.
 */
#include "Errors.h"
#include "RtfFixture.h"
#include "WebAddresses.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// The document's text without the break of its last paragraph.
std::u16string TextOf(const StyledText& document) {
    // The fixture ends every body with \par, so its final paragraph break is removed before
    // comparing.
    std::u16string text = document.Text();
    if (!text.empty() && text.back() == StyledText::ParagraphBreak)
        text.pop_back();
    return text;
}

// Reads the style of one character through Every, which the test expects to succeed.
TextStyle StyleAt(const StyledText& document, std::size_t at) {
    TextStyle found;
    EXPECT_TRUE(document.Every(at, 1, [&](const TextStyle& style) {
        found = style;
        return true;
    }));
    return found;
}

} // namespace

TEST(RtfReaderTest, ReadsTheTextAsWordProcessorsWriteIt) {
    const struct {
        const char* Body;
        std::u16string Text;
    } cases[] = {
        {"Hello\\par World", u"Hello\u2029World"},
        {"line\r\nbreaks\r\n of the file", u"linebreaks of the file"},
        {"\\'e4\\'f6\\'FC\\'df \\'80", u"äöüß €"}, // the code page
        {"\\f1\\'c0\\'e1\\f0\\'e4", u"Аб"
                                    u"ä"},               // a font's charset
        {"\\u8364?\\u-10179?\\u-8704?", u"€\U0001F600"}, // fallbacks skipped
        {"\\uc2\\u8364 ab c\\uc0\\u228 d", u"€ cäd"},    // \ucN fallbacks
        {"a\\tab b\\line c\\cell d", u"a\tb\u2028c\td"},
        {"\\{\\}\\\\ \\emdash\\endash\\bullet\\~\\lquote\\rdblquote", u"{}\\ —–•\u00A0‘”"},
        {"{\\*\\generator Writer}{\\*\\unknown {nested} skipped}shown", u"shown"},
        {"{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}}text", u"text"},
        {"{\\pict\\pngblip\\picw10 89504e470d0a}after", u"after"},
        {"{\\*\\shppict{\\pict\\bin5 }}{\\x}}after", u"after"}, // raw bytes with braces
        {"a{\\v hidden}b{\\footnote note}c", u"abc"},
        {"{\\pntext\\f2\\'b7\\tab}item", u"•\titem"}, // list bullets shown
        {"x\\u0?y", u"x\uFFFDy"},                     // NUL kept out
        {"text after the end}more\\par", u"text after the end"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(ReadRtf(Rtf(c.Body))), c.Text) << c.Body;
}

TEST(RtfReaderTest, KeepsCharacterAndParagraphFormatting) {
    const StyledText doc = ReadRtf(Rtf("{\\b B}{\\i I}{\\ul U\\ulnone N}{\\uldb D}{\\strike S}"
                                       "\\cf1\\fs28 C\\cf0 A\\par\\pard\\qc\\li720\\b X\\plain P"));
    const auto style = [&](char16_t c) { return StyleAt(doc, doc.Text().find(c)); };
    EXPECT_TRUE(style(u'B').Bold);
    EXPECT_FALSE(style(u'I').Bold);
    EXPECT_TRUE(style(u'I').Italic);
    EXPECT_TRUE(style(u'U').Underline);
    EXPECT_FALSE(style(u'N').Underline);
    EXPECT_TRUE(style(u'D').Underline);
    EXPECT_TRUE(style(u'S').Strike);
    EXPECT_EQ(style(u'C').Color, (TextColor{0, 0, 255}));
    EXPECT_EQ(style(u'C').HalfPoints, 28);
    EXPECT_EQ(style(u'A').Color, std::nullopt);
    EXPECT_TRUE(style(u'X').Bold);
    EXPECT_EQ(style(u'P'), TextStyle{});
    // There are three paragraphs, because the fixture's closing \par opens an empty one.
    ASSERT_EQ(doc.Paragraphs().size(), 3u); // the break at the end opens an empty one
    EXPECT_EQ(doc.Paragraphs()[0].Align, Alignment::Left);
    EXPECT_EQ(doc.Paragraphs()[1].Align, Alignment::Centre);
    EXPECT_EQ(doc.Paragraphs()[1].LeftIndent, 720);
}

TEST(RtfReaderTest, HyperlinkFieldsAndWrittenAddressesAreLinks) {
    StyledText doc = ReadRtf(
        Rtf("See {\\field{\\*\\fldinst{HYPERLINK \"http://www.example.org/a b\" \\\\o \"tip\"}}"
            "{\\fldrslt{\\ul\\cf1 our site}}}, {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} or "
            "www.morbel.de. Mail info@example.org; not a@b or mailto:"));
    // Addresses written as plain text get links only through this pass; the field link is already
    // present after ReadRtf.
    MarkWebAddresses(doc);
    const std::u16string& text = doc.Text();
    const auto linkAt = [&](std::u16string_view word) -> std::u16string {
        const int link = StyleAt(doc, text.find(word)).Link;
        return link < 0 ? u"" : doc.Link(link);
    };
    EXPECT_EQ(TextOf(doc), u"See our site, 7 or www.morbel.de. Mail info@example.org; not a@b or "
                           u"mailto:");
    // The HYPERLINK target keeps its space, and the \o tip is not part of it. A PAGE field shows
    // its result but gives no link.
    EXPECT_EQ(linkAt(u"our site"), u"http://www.example.org/a b");
    EXPECT_TRUE(StyleAt(doc, text.find(u"our")).Underline);
    EXPECT_EQ(linkAt(u"7"), u"");
    EXPECT_EQ(linkAt(u"www"), u"www.morbel.de");
    EXPECT_EQ(StyleAt(doc, text.find(u"de. Mail") + 2).Link, -1); // the full stop stays out
    EXPECT_EQ(linkAt(u"info@"), u"info@example.org");
    EXPECT_EQ(linkAt(u"a@b"), u"");
    EXPECT_EQ(linkAt(u"mailto:"), u"");

    EXPECT_EQ(LinkTarget("www.morbel.de"), "http://www.morbel.de");
    EXPECT_EQ(LinkTarget("info@example.org"), "mailto:info@example.org");
    EXPECT_EQ(LinkTarget("https://example.org/x@y"), "https://example.org/x@y");
}

// Every message must also say "at byte", so a bad file can be located. The cases cover nesting
// 100000 groups deep, code points out of range, overlong numbers, a truncated or non-hex \', \bin
// beyond the end, and a control word longer than 32 letters.
TEST(RtfReaderTest, HostileInputGivesAClearErrorNeverACrash) {
    const struct {
        std::string Bytes;
        const char* Problem;
    } cases[] = {
        {"", "does not begin with"},
        {"Hello, plain text", "does not begin with"},
        {"{\\rtf1\\ansi unclosed {\\b group}", "ends inside a group"},
        {"{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}'), "nested deeper"},
        {"{\\rtf1 \\u99999 x}", "outside the range"},
        {"{\\rtf1 \\u-99999999999999 x}", "too long"},
        {"{\\rtf1 \\'4", "ends inside a \\'"},
        {"{\\rtf1 \\'zz}", "hexadecimal"},
        {"{\\rtf1 {\\pict\\bin99999 ab}}", "binary data longer"},
        {"{\\rtf1 \\", "ends inside a control word"},
        {"{\\rtf1 \\" + std::string(40, 'a') + " x}", "longer than 32 letters"},
    };
    for (const auto& c : cases) {
        try {
            ReadRtf(c.Bytes);
            ADD_FAILURE() << "no error for " << c.Bytes.substr(0, 40);
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos) << e.what();
        }
    }
}
