/*
 * Keeps a restored window reachable by testing its top strip against each screen and, when none
 * shows it, centring it on the first screen.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace picturon {

namespace {

// Enough of the window's top edge to take hold of it with the mouse.
constexpr int GripWidth = 100;
constexpr int GripHeight = 20;

bool TopEdgeShows(const ScreenRect& window, const ScreenRect& screen) {
    const int left = std::max(window.Left, screen.Left);
    const int right = std::min(window.Left + window.Width, screen.Left + screen.Width);
    // The strip needs 100 pixels of overlap across and its top 20 pixels inside the screen's
    // height; a window at Left -950 and 1000 wide on a screen starting at 0 overlaps only 50 and
    // fails.
    return right - left >= GripWidth && window.Top >= screen.Top &&
           window.Top + GripHeight <= screen.Top + screen.Height;
}

} // namespace

ScreenRect PlaceOnScreens(ScreenRect window, const std::vector<ScreenRect>& screens) {
    if (screens.empty() ||
        std::any_of(screens.begin(), screens.end(),
                    [&](const ScreenRect& screen) { return TopEdgeShows(window, screen); }))
        return window;
    const ScreenRect& first = screens.front();
    // The lower bound of 1 turns a zero or negative stored size into a visible one.
    window.Width = std::clamp(window.Width, 1, first.Width);
    window.Height = std::clamp(window.Height, 1, first.Height);
    window.Left = first.Left + (first.Width - window.Width) / 2;
    window.Top = first.Top + (first.Height - window.Height) / 2;
    return window;
}

} // namespace picturon
