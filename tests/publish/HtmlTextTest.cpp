/*
 * Tests the text helpers that put values into generated pages: colour values to HTML hex, escaping
 * for script strings, script links, script blocks and plain HTML, and the index file name of each
 * language.
 */
#include "HtmlText.h"

#include "Colors.h"

#include <gtest/gtest.h>

using namespace picturon;

// The colour value keeps red in its lowest byte, so 0x123456 gives "#563412". System colours such
// as clWindow become white.
TEST(HtmlTextTest, ColoursAreRedGreenBlueAndSystemColoursWhite) {
    EXPECT_EQ(HtmlColor(255), "#FF0000");
    EXPECT_EQ(HtmlColor(0x00FF00), "#00FF00");
    EXPECT_EQ(HtmlColor(0xFF0000), "#0000FF");
    EXPECT_EQ(HtmlColor(0x123456), "#563412");
    EXPECT_EQ(HtmlColor(0), "#000000");
    EXPECT_EQ(HtmlColor(clWindow), "#FFFFFF");
    EXPECT_EQ(HtmlColor(clBtnFace), "#FFFFFF");
}

// Inside a quoted script string, quotes and angle brackets get a backslash, backslashes are
// doubled and double quotes become "&#34;".
TEST(HtmlTextTest, ScriptTextsKeepTheScriptValid) {
    EXPECT_EQ(ScriptEscape("Tom's <best> \"shot\""), "Tom\\'s \\<best\\> &#34;shot&#34;");
    // "C:\Fotos\'" gives each backslash doubled and the quote as "\'".
    EXPECT_EQ(ScriptEscape("C:\\Fotos\\'"), "C:\\\\Fotos\\\\\\'");
    EXPECT_EQ(ScriptEscape("plain"), "plain");
    EXPECT_EQ(ScriptEscape(""), "");
}

TEST(HtmlTextTest, TextsInAScriptLinkSurviveTheBrowsersDecoding) {
    // Entities and percent escapes stay text after the browser decoded the link once.
    EXPECT_EQ(ScriptLinkEscape("&#39;%27 50% & Tom's"), "&amp;#39;%2527 50%25 &amp; Tom\\'s");
    EXPECT_EQ(ScriptLinkEscape("<\"\\>"), "\\<&#34;\\\\\\>");
}

TEST(HtmlTextTest, TextsInsideAScriptElementCannotEndIt) {
    // Inside a script element, angle brackets and double quotes use \x escapes, so "</script>"
    // cannot close the element; newlines become "\n".
    EXPECT_EQ(ScriptBlockEscape("Tom's </script> \"x\" \\ \n"),
              "Tom\\'s \\x3C/script\\x3E \\x22x\\x22 \\\\ \\n");
    EXPECT_EQ(HtmlEscape("a<b>&c"), "a&lt;b&gt;&amp;c");
}

TEST(HtmlTextTest, IndexFilesOfBothLanguages) {
    EXPECT_EQ(IndexFileName(1), "index.html");
    EXPECT_EQ(IndexFileName(2), "index2.html");
}
