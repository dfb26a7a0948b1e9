/*
 * Tests TMegaIni, an INI document held as a list of lines that can be read, written, erased and
 * stored as CR LF text. Doc builds a document straight from raw lines, so the read and erase tests
 * control the exact layout. A document made with a path loads that file and writes it back after
 * each change; one loaded with LoadFromFile stays unbound. Further tests cover comma lists,
 * six-bit binary text, pictures carried as that text, and saving and restoring a window's state.
 */
#include "MegaIni.h"

#include "Colors.h"
#include "Errors.h"
#include "FakeFormWindow.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace picturon;
using Lines = std::vector<std::string>;

namespace {

// Assigning Lines skips parsing, so spacing and odd lines stay as given.
TMegaIni Doc(Lines lines) {
    TMegaIni doc;
    doc.Lines() = std::move(lines);
    return doc;
}

} // namespace

TEST(MegaIniWrite, DocumentBuiltByWritesSeparatesSectionsByEmptyLines) {
    TMegaIni doc;
    doc.WriteString("Gallery", "LastPage", "2");
    doc.WriteString("Pic1", "Title1", "Beach");
    // Each new section is appended after an empty line, even the first, which makes the document
    // start with an empty line.
    EXPECT_EQ(doc.Lines(), (Lines{"", "[Gallery]", "LastPage=2", "", "[Pic1]", "Title1=Beach"}));

    doc.WriteString("Gallery", "Target directory", "D:\\Web");
    // A new key is added at the end of its section, after that section's trailing empty line and
    // just before the next header.
    EXPECT_EQ(doc.Lines(), (Lines{"", "[Gallery]", "LastPage=2", "", "Target directory=D:\\Web",
                                  "[Pic1]", "Title1=Beach"}));
}

TEST(MegaIniWrite, ReplacesFirstMatchingKeyAndKeysAreCaseSensitive) {
    // The section is found whatever its case and the key is matched after trimming; only the first
    // LastPage is replaced, and it is rewritten without spaces.
    TMegaIni doc = Doc({"[gallery]", "  LastPage  = 1 ", "LastPage=9", "[Next]"});
    doc.WriteString("Gallery", "LastPage", "3");
    EXPECT_EQ(doc.Lines(), (Lines{"[gallery]", "LastPage=3", "LastPage=9", "[Next]"}));
    // Keys are case-sensitive, so "lastpage" is a new key added at the section's end, before
    // "[Next]".
    doc.WriteString("Gallery", "lastpage", "4");
    EXPECT_EQ(doc.Lines(),
              (Lines{"[gallery]", "LastPage=3", "LastPage=9", "lastpage=4", "[Next]"}));
    EXPECT_EQ(doc.ReadString("GALLERY", "LastPage", ""), "3");
}

TEST(MegaIniWrite, EmptyIdentOnlyMakesSureTheSectionExists) {
    TMegaIni doc = Doc({"[A]", "x=1"});
    // An empty ident writes no key: A stays as it is, and the missing B is appended with its
    // separating empty line.
    doc.WriteString("A", "", "ignored");
    doc.WriteString("B", "", "ignored");
    EXPECT_EQ(doc.Lines(), (Lines{"[A]", "x=1", "", "[B]"}));
}

TEST(MegaIniWrite, IntegersBooleansAndEmptyValues) {
    TMegaIni doc;
    // Integers are written as signed decimal, so clBtnFace becomes -16777201; booleans are written
    // as 1 or 0.
    doc.WriteInteger("S", "Color", clBtnFace);
    doc.WriteInteger("S", "Zero", 0);
    doc.WriteBool("S", "On", true);
    doc.WriteBool("S", "Off", false);
    doc.WriteString("S", "Empty", "");
    EXPECT_EQ(doc.Lines(),
              (Lines{"", "[S]", "Color=-16777201", "Zero=0", "On=1", "Off=0", "Empty="}));
    // A key with an empty value reads as the default.
    EXPECT_EQ(doc.ReadString("S", "Empty", "dflt"), "dflt");
}

TEST(MegaIniWrite, ALineBreakNeverAddsLinesToTheDocument) {
    TMegaIni doc;
    doc.WriteString("Pic1", "Title1", "kept");
    const Lines before = doc.Lines();
    // Each case puts a CR, LF or NUL into the section, the ident or the value; every one must be
    // refused with the document left unchanged.
    const std::tuple<std::string, std::string, std::string> refused[] = {
        {"Pic1", "Title1", "x\n[FTP]\nServer=evil.example"},
        {"Pic1", "Title1", "carriage\rreturn"},
        {"Pic1", "Title1", std::string("nul\0byte", 8)},
        {"Pic1\n[FTP]", "Server", "evil.example"},
        {"Pic1", "Key\r\nServer", "x"},
    };
    for (const auto& [section, ident, value] : refused) {
        try {
            doc.WriteString(section, ident, value);
            ADD_FAILURE() << "written: " << value;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("line break"), std::string::npos);
        }
        EXPECT_EQ(doc.Lines(), before);
    }
    try {
        doc.WriteString("Pic3", "Title1", "a\nb");
    } catch (const Error& e) {
        // The message names both the ident and the section.
        EXPECT_EQ(std::string(e.what()),
                  "The value of \"Title1\" in [Pic3] cannot hold a line break.");
    }
}

struct ReadCase {
    Lines lines;
    const char* section;
    const char* ident;
    const char* expected;
};

TEST(MegaIniRead, ReadStringFindsKeysByTheRules) {
    // Each case gives lines, section, ident and the expected result with "DEF" as default: values
    // are trimmed of spaces, tabs and control characters, the first matching key wins even when
    // empty, only the first of two equal sections is searched, an indented bracket line ends
    // section A without opening a section, and keys before any header belong to none.
    const ReadCase cases[] = {
        {{}, "A", "k", "DEF"},
        {{"[A]", "k=v"}, "B", "k", "DEF"},
        {{"[A]", "k=v"}, "A", "x", "DEF"},
        {{"[A]", "Key="}, "A", "Key", "DEF"},
        {{"[A]", "Key =  a = b  "}, "A", "Key", "a = b"},
        {{"[a]", "k=v"}, "A", "k", "v"},
        {{"[A]", "Key=x"}, "A", "key", "DEF"},
        {{"[A]", "k=", "k=second"}, "A", "k", "DEF"},
        {{"[A]", "k=1", "[A]", "k=2"}, "A", "k", "1"},
        {{"[A]", "  [B]", "k=v"}, "A", "k", "DEF"},
        {{"  [B]", "k=v"}, "B", "k", "DEF"},
        {{"k=v", "[A]"}, "A", "k", "DEF"},
        {{"[A]", "", "k=v"}, "A", "k", "v"},
        {{"[A]", "plain text", "=v"}, "A", "", "DEF"},
        {{"[A]", "=v"}, "A", "", "v"},
        {{"[A]", "k\t=\tv\x01"}, "A", "k", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.lines) + " " + c.section + "/" + c.ident);
        EXPECT_EQ(Doc(c.lines).ReadString(c.section, c.ident, "DEF"), c.expected);
    }
}

TEST(MegaIniRead, ReadIntegerAcceptsDecimalAndHexForms) {
    // Decimal with an optional sign, and hex after 0x, 0X or $; up to 32 hex bits wrap into the
    // signed range, so 0xFFFFFFFF reads as -1, while decimals outside 32 bits, nine hex digits,
    // trailing text, empty text and a bare prefix or sign give the default 99.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"12a", 99},
        {"abc", 99},
        {"", 99},
        {"2147483648", 99},
        {"-2147483649", 99},
        {"$123456789", 99},
        {"0x", 99},
        {"$", 99},
        {"-", 99},
        {"1 2", 99},
        {"0xG1", 99},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Doc({"[S]", std::string("n=") + text}).ReadInteger("S", "n", 99), expected);
    }
}

TEST(MegaIniRead, ReadBoolIsReadIntegerNotZero) {
    // Each case is text, default and result: any nonzero number is true, and text that is no
    // number, such as "yes" or "True", gives the default.
    const std::tuple<const char*, bool, bool> cases[] = {
        {"1", false, true}, {"0", true, false},  {"5", false, true},    {"-1", false, true},
        {"2", false, true}, {"yes", true, true}, {"yes", false, false}, {"True", false, false},
    };
    for (const auto& [text, defaultValue, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Doc({"[S]", std::string("b=") + text}).ReadBool("S", "b", defaultValue),
                  expected);
    }
}

TEST(MegaIniErase, EraseSectionRemovesTheBodyAndKeepsSeparation) {
    TMegaIni middle = Doc({"", "[A]", "a=1", "", "[B]", "b=1", "", "[C]", "c=1"});
    // The section name is matched whatever its case; both empty lines that stood around B remain
    // between A and C.
    middle.EraseSection("b");
    EXPECT_EQ(middle.Lines(), (Lines{"", "[A]", "a=1", "", "", "[C]", "c=1"}));

    TMegaIni first = Doc({"[A]", "a=1", "", "[B]"});
    first.EraseSection("A");
    // Erasing the first section leaves the next header as the only line.
    EXPECT_EQ(first.Lines(), (Lines{"[B]"}));

    TMegaIni missing = Doc({"[A]", "a=1"});
    missing.EraseSection("Z");
    EXPECT_EQ(missing.Lines(), (Lines{"[A]", "a=1"}));
}

TEST(MegaIniErase, DeleteKeyRemovesOnlyTheFirstMatch) {
    // Only the first k in section A goes; k in B is another section's key.
    TMegaIni doc = Doc({"[A]", "k=1", "k=2", "[B]", "k=3"});
    doc.DeleteKey("A", "k");
    EXPECT_EQ(doc.Lines(), (Lines{"[A]", "k=2", "[B]", "k=3"}));
    doc.DeleteKey("A", "missing");
    doc.DeleteKey("Z", "k");
    EXPECT_EQ(doc.Lines(), (Lines{"[A]", "k=2", "[B]", "k=3"}));
}

TEST(MegaIniStoredForm, WritesCrLfAfterEveryLineAndReadsAnyLineBreak) {
    // Every line is followed by CR LF, the last one included, and an empty document saves as empty
    // text.
    TMegaIni doc = Doc({"", "[A]", "k=v"});
    EXPECT_EQ(doc.SaveToString(), "\r\n[A]\r\nk=v\r\n");
    EXPECT_EQ(TMegaIni().SaveToString(), "");

    // Loading splits at CR LF, a lone CR or a lone LF; a final break adds no empty line, and NUL
    // bytes stay inside their line.
    const std::pair<std::string, Lines> cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\nb\r\r", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"", {}},
        {std::string("a\r\nb\0c\r\nd", 9), {"a", std::string("b\0c", 3), "d"}},
        {std::string("\0[A]", 4), {std::string("\0[A]", 4)}},
    };
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        TMegaIni read;
        read.LoadFromStream(text);
        EXPECT_EQ(read.Lines(), lines);
    }
}

TEST(MegaIniStoredForm, GarbageReadsAsDefaultsWithoutFailing) {
    // The NUL, the 0xFF byte and "[S]" fall on the same line as the 200000 x characters, so no
    // section S ever begins and n reads as its default.
    std::string garbage(200000, 'x');
    garbage += std::string("\0\xff[S]\r\nn=5", 11);
    TMegaIni doc;
    doc.LoadFromStream(garbage);
    EXPECT_EQ(doc.ReadInteger("S", "n", 7), 7);
    // Loading replaces the earlier contents; this text holds no usable section either.
    doc.LoadFromStream(std::string(100000, '=') + "[[[]]]\x01");
    EXPECT_EQ(doc.ReadString("S", "n", "d"), "d");
    EXPECT_EQ(doc.ReadBool("S", "", true), true);
}

TEST(MegaIniFile, BoundDocumentWritesItsFileAfterEveryChange) {
    TempDir dir;
    const auto path = dir / "opts.ini";
    {
        // A missing file gives an empty document, and no file is created until the first change.
        TMegaIni doc(path);
        EXPECT_TRUE(doc.Lines().empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        doc.WriteString("General", "Option 1", "1");
        EXPECT_EQ(ReadFile(path), "\r\n[General]\r\nOption 1=1\r\n");
        doc.DeleteKey("General", "Option 1");
        // Deleting the only key rewrites the file and keeps the section header.
        EXPECT_EQ(ReadFile(path), "\r\n[General]\r\n");
    }
    TMegaIni reopened(path);
    EXPECT_EQ(reopened.Lines(), (Lines{"", "[General]"}));
}

TEST(MegaIniFile, OperationsThatChangeNothingWriteNothing) {
    TempDir dir;
    const auto path = dir / "opts.ini";
    WriteFile(path, "[A]\nk=v");
    TMegaIni doc(path);
    // Changes that alter nothing write nothing, and Clear does not write either.
    doc.DeleteKey("A", "missing");
    doc.EraseSection("missing");
    doc.Clear();
    EXPECT_EQ(ReadFile(path), "[A]\nk=v");
    doc.WriteString("A", "k", "w"); // the cleared document is what gets written
    EXPECT_EQ(ReadFile(path), "\r\n[A]\r\nk=w\r\n");
}

TEST(MegaIniFile, LoadFromFileKeepsTheBindingAndFailsCleanly) {
    TempDir dir;
    WriteFile(dir / "gallery.gdf", "[Gallery]\r\nTitle1=Trip\r\n");
    TMegaIni doc;
    // LoadFromFile reads the file without binding the document to it, so later writes leave the
    // file alone and FileName stays empty.
    doc.LoadFromFile(dir / "gallery.gdf");
    doc.WriteString("Gallery", "Title1", "Changed");
    EXPECT_TRUE(doc.FileName().empty());
    EXPECT_EQ(ReadFile(dir / "gallery.gdf"), "[Gallery]\r\nTitle1=Trip\r\n");

    // A missing file raises EInOutError and keeps what the document held; an empty path changes
    // nothing.
    EXPECT_THROW(doc.LoadFromFile(dir / "missing.gdf"), EInOutError);
    EXPECT_EQ(doc.ReadString("Gallery", "Title1", ""), "Changed");
    doc.LoadFromFile({});
    EXPECT_EQ(doc.ReadString("Gallery", "Title1", ""), "Changed");
}

TEST(MegaIniFile, FailedAutosaveRaisesKeepsTheChangeAndTheOldFile) {
    TempDir dir;
    // Writing goes through a replacement file beside the target, so blocking that name makes the
    // autosave fail.
    std::filesystem::create_directory(dir / "blocked.tmp"); // the replacement file cannot be made
    WriteFile(dir / "blocked", "[A]\r\n");
    TMegaIni doc(dir / "blocked");
    try {
        doc.WriteString("A", "k", "v");
        FAIL() << "no error raised";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find("blocked"), std::string::npos) << e.what();
    }
    // The change stays in the document and the old file is untouched, while the error names the
    // file.
    EXPECT_EQ(doc.ReadString("A", "k", ""), "v");
    EXPECT_EQ(ReadFile(dir / "blocked"), "[A]\r\n");
}

TEST(MegaIniComma, WriteStringsAndReadStringsRoundTrip) {
    TMegaIni doc;
    const Lines items{"one two", "x,y", "say \"hi\""};
    // Each item is quoted and commas separate them; quotes inside an item are doubled.
    doc.WriteStrings("P", "D", items);
    EXPECT_EQ(doc.ReadString("P", "D", ""), R"("one two","x,y","say ""hi""")");
    EXPECT_EQ(doc.ReadStrings("P", "D"), items);
    EXPECT_TRUE(doc.ReadStrings("P", "missing").empty());
}

TEST(MegaIniBinary, SixBitTextEncodesMostSignificantBitsFirst) {
    EXPECT_EQ(TMegaIni::EncodeBinaryText("abc"), "OM9Z");
    EXPECT_EQ(TMegaIni::EncodeBinaryText("\xFF\xD8\xFF\xE0"), "/zZ/u0");
    EXPECT_EQ(TMegaIni::EncodeBinaryText(""), "");
    EXPECT_EQ(TMegaIni::DecodeBinaryText("OM9Z"), "abc");
    // Decoding stops at the first '=' or line break; only the characters before it give bytes.
    EXPECT_EQ(TMegaIni::DecodeBinaryText("OM=9Z"), "a");
    EXPECT_EQ(TMegaIni::DecodeBinaryText("OM9Z\r\nOM9Z"), "abc");

    std::string bytes;
    for (int length = 0; length < 300; ++length) {
        // Each character carries 6 bits, so n bytes need ⌈8n/6⌉ characters: 3 bytes give 4, 4
        // bytes give (32 + 5) / 6 = 6.
        EXPECT_EQ(TMegaIni::EncodeBinaryText(bytes).size(), (8u * bytes.size() + 5) / 6);
        EXPECT_EQ(TMegaIni::DecodeBinaryText(TMegaIni::EncodeBinaryText(bytes)), bytes);
        // Because 151 is odd, the first 256 bytes take every value from 0 to 255 once.
        bytes += static_cast<char>((length * 151 + 7) & 0xFF);
    }
}

namespace {

// Gives WriteJPEG and ReadJPEG the SaveToBytes and LoadFromBytes pair they call.
struct FakePicture {
    std::string bytes;
    std::string SaveToBytes() const { return bytes; }
    void LoadFromBytes(std::string_view b) { bytes = b; }
};

} // namespace

TEST(MegaIniBinary, PicturesTravelAsSixBitText) {
    TMegaIni doc;
    doc.WriteJPEG("Gallery", "Background picture", FakePicture{"\xFF\xD8\xFF\xE0 long picture"});
    doc.WriteJPEG("Gallery", "Small", FakePicture{"\xFF\xD8"});
    FakePicture read{"untouched"};
    // A missing key returns false and does not touch the picture.
    EXPECT_FALSE(doc.ReadJPEG("Gallery", "Missing", read));
    EXPECT_EQ(read.bytes, "untouched");
    ASSERT_TRUE(doc.ReadJPEG("Gallery", "Background picture", read));
    EXPECT_EQ(read.bytes, "\xFF\xD8\xFF\xE0 long picture");
    // LoadFromBytes replaces the bytes, so the shorter picture leaves nothing of the longer one
    // behind.
    ASSERT_TRUE(doc.ReadJPEG("Gallery", "Small", read)); // nothing of the longer one remains
    EXPECT_EQ(read.bytes, "\xFF\xD8");
}

TEST(MegaIniFormState, DefaultsCentreTheWindowAtItsOldSize) {
    FakeWindow window;
    window.width = 301;
    // With no section, the size becomes 640 by 480, the colour clBtnFace, and the window is
    // centred using its width before the resize: 960 − 301 / 2 = 810 in integer division.
    TMegaIni().LoadFormState("Window", window);
    EXPECT_EQ(window.left, 960 - 150);
    EXPECT_EQ(window.top, 540 - 100);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    EXPECT_EQ(window.color, clBtnFace);
    EXPECT_FALSE(window.maximized);
}

TEST(MegaIniFormState, MaximizedSetsOnlyTheColour) {
    FakeWindow window;
    // The section is matched whatever its case; when maximized, Left and the size are ignored and
    // only Color is applied.
    Doc({"[Window]", "Maximized=1", "Left=5", "Color=255"}).LoadFormState("window", window);
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.color, 255);
}

TEST(MegaIniFormState, SaveThenLoadRestoresBounds) {
    TempDir dir;
    FakeWindow saved;
    saved.left = -10;
    saved.top = 20;
    saved.width = 800;
    saved.height = 600;
    saved.color = clBtnFace;
    TMegaIni(dir / "o.ini").SaveFormState("Window", saved);
    // Keys are written in the order Left, Top, Height, Width, Maximized, Color, and a negative
    // Left is kept.
    EXPECT_EQ(ReadFile(dir / "o.ini"), "\r\n[Window]\r\nLeft=-10\r\nTop=20\r\nHeight=600\r\n"
                                       "Width=800\r\nMaximized=0\r\nColor=-16777201\r\n");
    FakeWindow restored;
    TMegaIni(dir / "o.ini").LoadFormState("Window", restored);
    EXPECT_EQ(
        std::tie(restored.left, restored.top, restored.width, restored.height, restored.color),
        std::tie(saved.left, saved.top, saved.width, saved.height, saved.color));
}
