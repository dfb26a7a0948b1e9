#include "ButtonWords.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// Two columns of picture buttons and a row of page buttons in a group with margins.
const std::vector<ButtonGrid> Grids = {
    {{{{44, 90}, {44, 70}}, {{44, 60}, {44, 110}}}, 4, 0}, // words: 90 + 4 + 110 = 204
    {{{{30, 60}, {30, 80}}}, 6, 20},                       // words: 20 + 60 + 6 + 80 = 166
};

} // namespace

TEST(ButtonWordsTest, WordsShowOnlyWhenEveryGridFitsWithThem) {
    struct Case {
        int available;
        bool words;
        int width;
    };
    for (const auto& c : {Case{204, true, 204}, Case{203, false, 104}, Case{1000, true, 204},
                          Case{10, false, 104}}) {
        SCOPED_TRACE(c.available);
        const auto column = FitButtonColumn(c.available, Grids, 104);
        EXPECT_EQ(column.words, c.words);
        EXPECT_EQ(column.width, c.width);
    }
}

TEST(ButtonWordsTest, EachColumnIsAsWideAsItsWidestButton) {
    const auto words = FitButtonColumn(500, Grids, 0);
    EXPECT_EQ(words.columns, (std::vector<std::vector<int>>{{90, 110}, {60, 80}}));
    // Icons alone: the column's least width wins over the narrow grids.
    const auto icons = FitButtonColumn(100, Grids, 0);
    EXPECT_EQ(icons.columns, (std::vector<std::vector<int>>{{44, 44}, {30, 30}}));
    EXPECT_EQ(icons.width, 92); // 44 + 4 + 44 against 20 + 30 + 6 + 30 = 86
    // A grid with one button in its last row leaves the other column to the rows above.
    const auto ragged = FitButtonColumn(500, {{{{{10, 50}, {10, 40}}, {{10, 80}}}, 2, 0}}, 0);
    EXPECT_EQ(ragged.columns[0], (std::vector<int>{80, 40}));
    EXPECT_EQ(ragged.width, 122);
}
