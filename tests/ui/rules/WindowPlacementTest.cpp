/*
 * Table test for PlaceOnScreens. A stored window stays put while its top edge shows on some
 * screen. Otherwise it is centred on the first listed screen, or shrunk to that screen when it is
 * larger. With no screens known, it is left alone.
 */
#include "WindowPlacement.h"

#include <gtest/gtest.h>

using namespace picturon;

TEST(WindowPlacementTest, AWindowStaysWhereItsTopEdgeShowsAndIsBroughtBackOtherwise) {
    const std::vector<ScreenRect> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        ScreenRect stored;
        std::vector<ScreenRect> screens;
        ScreenRect placed;
    };
    // Centring traced: (1920 − 800) / 2 = 560 and (1080 − 600) / 2 = 240.
    const Case cases[] = {
        {"on the first screen", {100, 80, 800, 600}, twoScreens, {100, 80, 800, 600}},
        {"on the second screen", {2000, 100, 800, 600}, twoScreens, {2000, 100, 800, 600}},
        {"half off the right edge", {1700, 100, 800, 600}, twoScreens, {1700, 100, 800, 600}},
        {"on a screen that is gone",
         {2000, 100, 800, 600},
         {{0, 0, 1920, 1080}},
         {560, 240, 800, 600}},
        {"title bar above the screen", {100, -40, 800, 600}, twoScreens, {560, 240, 800, 600}},
        {"only a sliver showing",
         {1860, 1060, 800, 600},
         {{0, 0, 1920, 1080}},
         {560, 240, 800, 600}},
        {"larger than the screen left",
         {-3000, 0, 2500, 1400},
         {{0, 0, 1920, 1080}},
         {0, 0, 1920, 1080}},
        {"no screen known", {-3000, 0, 800, 600}, {}, {-3000, 0, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, c.screens), c.placed) << c.what;
}
