/*
 * Checks the flag names: the tables against resources/Data/flags.txt, code lookup, choosing the
 * name language from a language script path, search by typed text, keeping or replacing the chosen
 * flag after a search, and the folding of text that search relies on.
 */
#include "FlagNames.h"

#include "FlagPictures.h"
#include "SearchFold.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

using namespace picturon;

namespace {

// Collects every position from 0 to FlagCount - 1 that FlagMatches accepts for the typed text.
std::set<int> Found(std::string_view typed) {
    std::set<int> found;
    for (int position = 0; position < FlagCount; ++position)
        if (FlagMatches(position, typed))
            found.insert(position);
    return found;
}

} // namespace

// The names follow the pictures: a gallery stores a position, and the name beside a flag
// must be the country the picture shows.
TEST(FlagNamesTest, EveryPictureOfTheFlagListHasItsCodeAndANameInBothLanguages) {
    // Each line that is neither empty nor starting with '#' holds a position and a code, and the
    // positions must run 0, 1, 2 and so on without gaps.
    std::istringstream list(ReadFile(PICTURON_SOURCE_DIR "/resources/Data/flags.txt"));
    int pictures = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        int position = -1;
        std::string code;
        std::istringstream(line) >> position >> code;
        EXPECT_EQ(position, pictures) << line;
        EXPECT_EQ(FlagCode(position), code) << line;
        EXPECT_FALSE(FlagName(position, FlagNameLanguage::English).empty()) << line;
        EXPECT_FALSE(FlagName(position, FlagNameLanguage::German).empty()) << line;
        ++pictures;
    }
    EXPECT_EQ(pictures, FlagCount);

    EXPECT_EQ(FlagName(9, FlagNameLanguage::English), "Austria");
    EXPECT_EQ(FlagName(9, FlagNameLanguage::German), "Österreich");
    // Positions outside 0 to FlagCount - 1 give an empty name.
    EXPECT_EQ(FlagName(FlagCount, FlagNameLanguage::English), "");
    EXPECT_EQ(FlagName(-1, FlagNameLanguage::German), "");

    // Codes are matched ignoring case and surrounding spaces, and an unknown, empty or "blank"
    // code gives position 0.
    const std::pair<std::string_view, int> codes[] = {
        {"de", 3}, {"DE", 3}, {" gb-sct ", 101}, {"es-ct", 103}, {"xx", 0}, {"", 0}, {"blank", 0}};
    for (const auto& [code, position] : codes)
        EXPECT_EQ(FlagPosition(code), position) << code;

    // German is chosen only for a script named German.lng, in any case and in any directory;
    // anything else, including an empty path, gives English.
    EXPECT_EQ(FlagNameLanguageOfScript("/usr/share/picturon/LScripts/German.lng"),
              FlagNameLanguage::German);
    EXPECT_EQ(FlagNameLanguageOfScript("german.LNG"), FlagNameLanguage::German);
    EXPECT_EQ(FlagNameLanguageOfScript("English.lng"), FlagNameLanguage::English);
    EXPECT_EQ(FlagNameLanguageOfScript(""), FlagNameLanguage::English);
}

TEST(FlagNamesTest, TypingFindsAFlagByEitherLanguagesNameIgnoringCaseAndAccents) {
    // Empty or blank text matches every flag.
    EXPECT_EQ(Found("").size(), static_cast<std::size_t>(FlagCount));
    EXPECT_EQ(Found("   ").size(), static_cast<std::size_t>(FlagCount));
    // Part of a name in either language is enough, so "austr" finds both Austria and Australia,
    // and "vereinigte" finds three flags.
    const std::pair<std::string_view, std::set<int>> searches[] = {
        {"deutsch", {3}},           {"Germany", {3}},   {"ÖSTER", {9}},   {"osterreich", {9}},
        {"austria", {9}},           {"austr", {9, 14}}, // and Australia
        {"TURKEI", {42}},           {"türk", {42}},     {" spain ", {5}}, {"schott", {101}},
        {"vereinigte", {1, 2, 55}}, {"ägypt", {50}},    {"flag", {0}},    {"xyz", {}},
    };
    for (const auto& [typed, flags] : searches)
        EXPECT_EQ(Found(typed), flags) << typed;
}

TEST(FlagNamesTest, ASearchKeepsTheChosenFlagWhenItFindsItElseTakesTheFirstFound) {
    struct Case {
        int Chosen;
        std::string_view Typed;
        int Left;
    };
    // A chosen flag that the search finds is kept; otherwise the first found position is taken,
    // and when nothing is found or nothing is typed the choice stays.
    const Case cases[] = {
        {3, "deu", 3},                    // found: stays
        {1, "deu", 3},                    // not found: the first found
        {14, "austr", 14},                // Australia is found as well as Austria
        {1, "austr", 9},   {5, "qqq", 5}, // nothing found: stays
        {7, "", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlagAfterSearch(c.Chosen, c.Typed), c.Left) << c.Chosen << " " << c.Typed;
}

TEST(SearchFoldTest, LatinLettersLoseCaseAndAccentsTheRestStays) {
    // Latin letters lose case and accents, "ß" becomes "ss" and the Œ and Æ ligatures become two
    // letters; non-Latin text, symbols, bytes that are not UTF-8 and the three-byte "ﬁ" ligature
    // stay as they are.
    const std::pair<std::string_view, std::string_view> folds[] = {
        {"Österreich", "osterreich"},
        {"Straße", "strasse"},
        {"ČESKÁ Řeka", "ceska reka"},
        {"Œuvre Æble", "oeuvre aeble"},
        {"Ελλάδα", "Ελλάδα"}, // no Latin letters
        {"a×b", "a×b"},       // no letter
        {"\xFF"
         "A\xC3",
         "\xFF"
         "a\xC3"},      // not UTF-8, cut short
        {"ﬁne", "ﬁne"}, // three bytes
    };
    for (const auto& [text, folded] : folds)
        EXPECT_EQ(FoldForSearch(text), folded) << text;
}
