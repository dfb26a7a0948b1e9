/*
 * Tests the three-way merge of settings text. It gets the text both sides started from, my edited
 * text and the text another writer saved meanwhile. The merge keeps their changes and lays mine on
 * top. Each case names the rule it checks, with CRLF lines throughout.
 */
#include "SettingsMerge.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(SettingsMergeTest, TheirChangesStayAndMineGoOnTop) {
    struct Case {
        const char* what;
        const char* base;
        const char* mine;
        const char* theirs;
        const char* merged;
    };
    // When theirs equals the base, mine comes back byte for byte, spacing included. Sections new
    // on both sides put theirs first and mine after a blank line. Section names match in any
    // letter case and keep their spelling from theirs.
    const Case cases[] = {
        {"nobody else wrote: mine as it is", "[A]\r\nx=1\r\n", "[A]\r\nx =  2\r\n",
         "[A]\r\nx=1\r\n", "[A]\r\nx =  2\r\n"},
        {"both added pictures", "[Gallery]\r\nLastPage=1\r\n",
         "[Gallery]\r\nLastPage=1\r\n[Pic1]\r\nTitle1=mine\r\n",
         "[Gallery]\r\nLastPage=1\r\n[Pic2]\r\nTitle1=theirs\r\n",
         "[Gallery]\r\nLastPage=1\r\n[Pic2]\r\nTitle1=theirs\r\n\r\n[Pic1]\r\nTitle1=mine\r\n"},
        {"a key only they changed keeps their value", "[G]\r\na=1\r\nb=1\r\n",
         "[G]\r\na=2\r\nb=1\r\n", "[G]\r\na=1\r\nb=3\r\n", "[G]\r\na=2\r\nb=3\r\n"},
        {"a key I removed goes", "[G]\r\na=1\r\nb=1\r\n", "[G]\r\na=1\r\n",
         "[G]\r\na=1\r\nb=1\r\nc=1\r\n", "[G]\r\na=1\r\nc=1\r\n"},
        {"a section I erased goes", "[Pic1]\r\nTitle1=x\r\n[G]\r\na=1\r\n", "[G]\r\na=1\r\n",
         "[Pic1]\r\nTitle1=x\r\n[G]\r\na=5\r\n", "[G]\r\na=5\r\n"},
        {"sections match in any letter case", "[gallery]\r\nLastPage=1\r\n",
         "[Gallery]\r\nLastPage=2\r\n", "[GALLERY]\r\nLastPage=1\r\nTitle1=t\r\n",
         "[GALLERY]\r\nLastPage=2\r\nTitle1=t\r\n"},
        {"the gallery had no settings yet", "", "\r\n[Pic1]\r\nTitle1=a\r\n",
         "\r\n[Pic2]\r\nTitle1=b\r\n", "\r\n[Pic2]\r\nTitle1=b\r\n\r\n[Pic1]\r\nTitle1=a\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeSettingsText(c.base, c.mine, c.theirs), c.merged) << c.what;
}
