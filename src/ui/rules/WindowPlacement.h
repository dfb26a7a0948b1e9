#pragma once

#include <vector>

namespace picturon {

struct ScreenRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a window whose place was stored goes now: where it was when its top edge (by which
// it is moved) shows on one of the present screens; otherwise centred on the first screen
// and no larger than it. No screens: where it was.
ScreenRect PlaceOnScreens(ScreenRect window, const std::vector<ScreenRect>& screens);

} // namespace picturon
