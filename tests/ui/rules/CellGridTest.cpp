#include "CellGrid.h"

#include <gtest/gtest.h>

using namespace picturon;

namespace {

// The button column as the English captions make it: 261 with words, 117 without.
CellRoom Page(int width, int height, int rightWithWords = 261) {
    return {width, height, rightWithWords, 117, 400, 40};
}

} // namespace

TEST(CellGridTest, TheLargestGridThatFitsThePage) {
    struct Case {
        const char* page;
        CellRoom room;
        int columns, rows, cell;
    };
    const Case cases[] = {
        // The smallest window keeps today's two columns of 48.
        {"smallest window", Page(540, 463), 2, 6, 48},
        {"1280 x 800 window", Page(1180, 783), 3, 4, 159},
        // Wide captions would shrink the cells below 150: the words give way.
        {"1280 x 800, wide captions", Page(1180, 783, 325), 3, 4, 163},
        // Words cost the cells 17 pixels here, and the cells are small: icons alone.
        {"1000 x 700 window", Page(900, 683), 3, 4, 114},
        {"wide and low", Page(1500, 683), 4, 3, 156},
        {"low", Page(1180, 420), 4, 3, 114},
        {"narrow and tall", Page(700, 1000), 2, 6, 75},
        // Every grid reaches the largest cells: the narrowest leaves the picture most room.
        {"very large", Page(2400, 1500), 2, 6, 220},
        {"too small for anything", Page(300, 200), 2, 6, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const CellGrid grid = FitCellGrid(c.room);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.cell, c.cell);
    }
}

TEST(CellGridTest, GrownCellsLeaveThePictureAndTheButtonsTheirRoom) {
    for (int width = 540; width <= 2600; width += 37)
        for (int height = 463; height <= 1600; height += 41) {
            const CellRoom room = Page(width, height);
            const CellGrid grid = FitCellGrid(room);
            if (grid.cell == CellGrid::Smallest)
                continue;
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_LE(grid.cell, CellGrid::Largest);
            EXPECT_LE(grid.LeftWidth(), width * 45 / 100);
            EXPECT_LE(grid.LeftWidth() + room.rightIconsOnly + room.leastMiddle, width);
            EXPECT_LE(grid.Height() + room.gauge + 2 * CellGrid::Margin, height);
            EXPECT_EQ(grid.columns * grid.rows, 12);
        }
}

TEST(CellGridTest, CellsStandInReadingOrder) {
    // Two columns of 48: odd numbers left, a step of 56, as the page always had them.
    const CellGrid today;
    EXPECT_EQ(today.LeftWidth(), 128);
    EXPECT_EQ(today.Width(), 116);
    EXPECT_EQ(today.Height(), 340);
    EXPECT_EQ(std::pair(today.X(3), today.Y(3)), std::pair(4, 60));
    EXPECT_EQ(std::pair(today.X(12), today.Y(12)), std::pair(60, 284));
    const CellGrid three{3, 4, 100};
    EXPECT_EQ(std::pair(three.X(3), three.Y(3)), std::pair(220, 4));
    EXPECT_EQ(std::pair(three.X(4), three.Y(4)), std::pair(4, 112));
    EXPECT_EQ(std::pair(three.X(12), three.Y(12)), std::pair(220, 328));
}
