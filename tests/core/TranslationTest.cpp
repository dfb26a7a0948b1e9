/*
 * Checks how translation scripts are read and used. TranslationScript parses section and key text
 * into values. Translator looks keys up in the active language file and falls back to the key
 * itself. TranslateMessage rewrites English messages through the patterns of the Errors section.
 * Two helpers are checked too: one splits list values, the other picks the donation text by the
 * language file's name.
 */
#include "MessageTranslation.h"
#include "TempDir.h"
#include "TranslationScript.h"

#include <gtest/gtest.h>

using namespace picturon;
using Items = std::vector<std::string>;

// Section and key names match whatever their case. Blanks around keys, values and section names
// are trimmed, and one pair of matching quotes is removed. A key written twice, or a section
// repeated later, yields its first value, and lines starting with a semicolon are skipped. An
// empty value is present, not nullopt.
TEST(TranslationScriptTest, ReadsByTheProfileFileRules) {
    const TranslationScript script("; a comment\r\n"
                                   "[FRMMAIN]\r\n"
                                   "  lblurl.caption = Adresse  \r\n"
                                   "Caption=\r\n"
                                   "btnA.Hint=\"quoted \"\r\n"
                                   "btnB.Hint='single'\r\n"
                                   "btnC.Hint=\"only one\r\n"
                                   ";btnD.Hint=commented\r\n"
                                   "btnE.Hint=first\r\n"
                                   "btnE.Hint=second\r\n"
                                   "[Messages]\r\n"
                                   "Are you sure?=Sind Sie sicher?\r\n"
                                   "[frmMain]\r\n"
                                   "btnF.Hint=second section is never read\r\n"
                                   "[ Spaced ]\n"
                                   "k=v\n");
    const std::pair<std::pair<const char*, const char*>, std::optional<std::string>> cases[] = {
        {{"frmMain", "lblURL.Caption"}, "Adresse"},
        {{"frmmain", "Caption"}, ""},
        {{"frmMain", "btnA.Hint"}, "quoted "},
        {{"frmMain", "btnB.Hint"}, "single"},
        {{"frmMain", "btnC.Hint"}, "\"only one"},
        {{"frmMain", "btnD.Hint"}, std::nullopt},
        {{"frmMain", "btnE.Hint"}, "first"},
        {{"frmMain", "btnF.Hint"}, std::nullopt},
        {{"messages", "ARE YOU SURE?"}, "Sind Sie sicher?"},
        {{"Spaced", "k"}, "v"},
        {{"Missing", "k"}, std::nullopt},
    };
    for (const auto& [where, expected] : cases) {
        SCOPED_TRACE(std::string(where.first) + "/" + where.second);
        EXPECT_EQ(script.Value(where.first, where.second), expected);
    }
}

// Values are cut to 2047 bytes. Here the two-byte ü starts at byte 2046, so keeping 2047 bytes
// would split it; the whole character goes, leaving 2046 bytes.
TEST(TranslationScriptTest, LongValuesAreCutAndWindows1252IsConverted) {
    const TranslationScript longValue("[S]\nk=" + std::string(3000, 'x') + "\n");
    EXPECT_EQ(longValue.Value("S", "k")->size(), 2047u);
    const TranslationScript longUtf8("[S]\nk=" + std::string(2046, 'x') + "ü\n");
    EXPECT_EQ(*longUtf8.Value("S", "k"), std::string(2046, 'x'));
    const TranslationScript german("[Captions]\nNo=N\xF6\r\nYes=Ja\r\n");
    EXPECT_EQ(german.Value("Captions", "No"), "Nö");
}

// Before any file is set, and while the set file does not exist yet, the key itself comes back.
// Rewriting the file changes the next answer. An empty value is returned as empty, and ReadText
// falls back to the default it is given.
TEST(TranslatorTest, LangTextFallsBackToTheKeyAndRereadsTheScript) {
    TempDir dir;
    Translator translator;
    EXPECT_EQ(translator.LangText("Messages", "Are you sure?"), "Are you sure?");
    translator.SetActiveLanguageFile(dir / "German.lng");
    EXPECT_EQ(translator.LangText("Messages", "Are you sure?"), "Are you sure?");

    WriteFile(dir / "German.lng", "[Messages]\nAre you sure?=Sicher?\nEmpty=\n");
    EXPECT_EQ(translator.LangText("Messages", "Are you sure?"), "Sicher?");
    EXPECT_EQ(translator.LangText("Messages", "Empty"), "");
    EXPECT_EQ(translator.LangText("Captions", "OK"), "OK");
    EXPECT_EQ(translator.ReadText("frmMain", "Caption", "Picturon"), "Picturon");

    WriteFile(dir / "German.lng", "[Messages]\nAre you sure?=Wirklich?\n");
    EXPECT_EQ(translator.LangText("Messages", "Are you sure?"), "Wirklich?");
}

// Blanks and empty entries at the front or in the middle are kept, but a trailing comma adds no
// entry.
TEST(TranslationListTest, EveryCommaSeparatesEntries) {
    const std::pair<const char*, Items> cases[] = {
        {"Links,Rechts", {"Links", "Rechts"}},
        {"a, b", {"a", " b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {"one", {"one"}},
    };
    for (const auto& [value, entries] : cases)
        EXPECT_EQ(SplitScriptList(value), entries);
}

// The match is case-sensitive: only the exact name German.lng gives Spenden.rtf.
TEST(TranslationListTest, OnlyGermanLngChoosesTheGermanDonationText) {
    EXPECT_EQ(DonationFileName("German.lng"), "Spenden.rtf");
    EXPECT_EQ(DonationFileName("german.lng"), "Donation.rtf");
    EXPECT_EQ(DonationFileName("English.lng"), "Donation.rtf");
    EXPECT_EQ(DonationFileName(""), "Donation.rtf");
}

// The %s places match any text, and a matched reason is translated again. That is how the nested
// message in the third case comes out fully German. A reason with no pattern stays English, and a
// known message counts only as a whole, never as part of a longer text.
TEST(MessageTranslationTest, PatternsOfTheErrorsSectionTranslateMessagesAndTheirReasons) {
    const TranslationScript script(
        "[Errors]\r\n"
        "Picture %s cannot be shown: %s=Bild %s kann nicht gezeigt werden: %s\r\n"
        "Cannot write file \"%s\": %s=Die Datei \"%s\" kann nicht geschrieben werden: %s\r\n"
        "No space left on device=Kein Platz mehr auf dem Datentr\xC3\xA4ger\r\n"
        "%s of %s sent=%s von %s gesendet\r\n");
    const std::pair<const char*, const char*> cases[] = {
        {"Picture 7 cannot be shown: Not a JPEG file",
         "Bild 7 kann nicht gezeigt werden: Not a JPEG file"},
        {"Cannot write file \"/a/b: c.jpg\": No space left on device",
         "Die Datei \"/a/b: c.jpg\" kann nicht geschrieben werden: Kein Platz mehr auf dem "
         "Datentr\xC3\xA4ger"},
        {"Picture 2 cannot be shown: Cannot write file \"x\": No space left on device",
         "Bild 2 kann nicht gezeigt werden: Die Datei \"x\" kann nicht geschrieben werden: Kein "
         "Platz mehr auf dem Datentr\xC3\xA4ger"},
        {"12 of 229 sent", "12 von 229 gesendet"},
        {"Something nobody translated", "Something nobody translated"},
        {"No space left on device!", "No space left on device!"}, // the whole message only
        {"", ""},
    };
    for (const auto& [english, german] : cases)
        EXPECT_EQ(TranslateMessage(script, english), german) << english;
    EXPECT_EQ(TranslateMessage(TranslationScript(""), "Picture 7 cannot be shown: x"),
              "Picture 7 cannot be shown: x");

    // A damaged script whose pattern fits every text in many ways takes no longer.
    std::string places;
    // Forty %s places can split "a b" in a great many ways. The translation puts the same forty
    // places back in order, so "a b" is expected whichever split is taken.
    for (int i = 0; i < 40; ++i)
        places += "%s";
    EXPECT_EQ(
        TranslateMessage(TranslationScript("[Errors]\n" + places + "=" + places + "\n=x\n"), "a b"),
        "a b");
}
