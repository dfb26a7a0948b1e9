/*
 * Checks the pure geometry helpers. GradientRows yields one colour per row, stepping from a start
 * colour toward an end colour. The two dialog layouts turn measured label and button sizes into
 * boxes and window sizes.
 */
#include "DialogLayout.h"
#include "Gradient.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(GradientTest, RowsRunFromTheStartColourOneStepShortOfTheEnd) {
    // With 100 rows the step is 255 / 100. Row 99 is 99 × 2.55 = 252.45, which gives 0xFC, so the
    // end colour itself never appears.
    const auto rows = GradientRows(0x000000, 0xFFFFFF, 100);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], 0x000000);
    EXPECT_EQ(rows[50], 0x808080); // 127.5 rounds to the even 128
    EXPECT_EQ(rows[99], 0xFCFCFC);
    // Red in the low byte; system colours stand for yellow and fuchsia.
    const auto defaults = GradientRows(-16777201, -16777211, 2);
    EXPECT_EQ(defaults[0], 0x00FFFF);
    EXPECT_EQ(defaults[1], 0x8080FF); // half way: red 255, green and blue 127.5 → 128
    EXPECT_TRUE(GradientRows(0, 0, 0).empty());
}

TEST(DialogLayoutTest, TheTextDialogGrowsWithAWideLabel) {
    const auto narrow = LayOutInputDialog({10, 8, 200, 15}, 21, 75, 25, 75, 25);
    EXPECT_EQ(narrow.WindowWidth, 300);
    EXPECT_EQ(narrow.Edit, (Box{10, 43, 270, 21}));
    EXPECT_EQ(narrow.Ok, (Box{65, 84, 75, 25}));
    EXPECT_EQ(narrow.Cancel, (Box{160, 84, 75, 25}));
    EXPECT_EQ(narrow.WindowHeight, 143);

    const auto wide = LayOutInputDialog({10, 8, 400, 15}, 21, 75, 25, 80, 25);
    EXPECT_EQ(wide.WindowWidth, 422);
    EXPECT_EQ(wide.Edit.Width, 397);
    EXPECT_EQ(wide.Ok.Left, 211 - 75 - 10);
    EXPECT_EQ(wide.Cancel.Left, 221);
}

TEST(DialogLayoutTest, TheListDialogWrapsAWideLabel) {
    // A 400-wide label is kept at 270 in a 300-wide window, with its given height of 30.
    const auto d = LayOutListDialog({10, 8, 400, 30}, 75, 25);
    EXPECT_EQ(d.WindowWidth, 300);
    EXPECT_EQ(d.Label, (Box{10, 8, 270, 30}));
    EXPECT_EQ(d.List, (Box{10, 58, 270, 80}));
    EXPECT_EQ(d.Ok, (Box{150 - 37 - 5, 158, 75, 25}));
    EXPECT_EQ(d.WindowHeight, 218);
}
