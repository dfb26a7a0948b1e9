// Small text forms: Base64, comma text, Windows-1252 files, file names.
#include "Base64.h"
#include "CommaText.h"
#include "FileNames.h"
#include "TempDir.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>

using namespace picturon;
using Items = std::vector<std::string>;

// Lengths one to six cover every padding case: one leftover byte gives two pad signs, two leftover
// bytes give one, and three give none.
TEST(Base64Test, EncodesAndDecodesByTheStandard) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFF\xFE\xFD", "//79"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        EXPECT_EQ(Base64Decode(encoded), plain);
    }
    // Only whole groups of four count. "Zm9" gives nothing and "Zm9vYm" stops after "foo".
    // Decoding ends at the first padded group, and a group of invalid signs is dropped rather than
    // failing the call.
    EXPECT_EQ(Base64Decode("Zm9"), "");
    EXPECT_EQ(Base64Decode("Zm9vYm"), "foo");
    EXPECT_EQ(Base64Decode("Zg==Zm9v"), "f");
    EXPECT_EQ(Base64Decode("Zm9v!!!!"), "foo");
}

// An item is quoted only when it is empty and alone, or when it holds a space, comma, quote or
// tab. Inner quotes are doubled, and two empty items give a single comma.
TEST(CommaTextTest, WritesItemsQuotedOnlyWhenNeeded) {
    const std::pair<Items, const char*> cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{"one two", "x,y", "say \"hi\""}, R"("one two","x,y","say ""hi""")"},
        {{"tab\there", "plain"}, "\"tab\there\",plain"},
        {{"", ""}, ","},
    };
    for (const auto& [items, text] : cases)
        EXPECT_EQ(ToCommaText(items), text);
}

// Unquoted spaces split items too, and blanks around items are trimmed. An unterminated quote
// takes the rest of the text, and text right after a closing quote starts a new item.
TEST(CommaTextTest, ReadsItemsByTheDelimiterRules) {
    const std::pair<const char*, Items> cases[] = {
        {"", {}},
        {"a b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"\"\"", {""}},
        {R"("one two","x,y","say ""hi""")", {"one two", "x,y", "say \"hi\""}},
        {"\"unterminated, rest", {"unterminated, rest"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"First line,\"Second line\"", {"First", "line", "Second line"}},
    };
    for (const auto& [text, items] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FromCommaText(text), items);
    }
    for (const Items& items : {Items{"x y", "", "\"q\"", "a,b"}, Items{"1"}, Items{}})
        EXPECT_EQ(FromCommaText(ToCommaText(items)), items);
}

// Valid UTF-8 passes unchanged, other text is read as Windows-1252, and a leading byte-order mark
// is dropped.
TEST(TextEncodingTest, Windows1252FilesBecomeUtf8AndUtf8StaysAsItIs) {
    EXPECT_EQ(TextFromLegacyFile("Gr\xFC\xDF"
                                 "e \x80 \x84x\x93"),
              "Grüße € „x“");
    EXPECT_EQ(TextFromLegacyFile("Grüße"), "Grüße");
    EXPECT_EQ(TextFromLegacyFile("\xEF\xBB\xBF[frmMain]"), "[frmMain]");
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D"), "\xC2\x81\xC2\x8D");
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));     // cut short
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

// Only the last dot of the name counts, never one in a folder. A name that starts with a dot gives
// an empty result.
TEST(FileNamesTest, FileNameNoExtDropsFolderAndLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"English.lng", "English"}, {"/a/b/Trip.gdf", "Trip"}, {"archive.tar.gz", "archive.tar"},
        {"noext", "noext"},         {"/dir.d/noext", "noext"}, {".hidden", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(FileNameNoExt(path), name);
}

// Hidden files and folders are listed too, in no fixed order, hence the sort. A missing folder
// gives an empty list.
TEST(FileNamesTest, ListFolderListsEveryEntryButDotAndDotDot) {
    TempDir dir;
    WriteFile(dir / "English.lng", "");
    WriteFile(dir / ".hidden", "");
    std::filesystem::create_directory(dir / "sub");
    auto names = ListFolder(dir.Path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Items{".hidden", "English.lng", "sub"}));
    EXPECT_TRUE(ListFolder(dir / "missing").empty());
}
