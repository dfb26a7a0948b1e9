#pragma once

#include "Bitmap.h"

#include <string>

namespace picturon {

// The contrast ratio of two colours, 1 to 21, as accessibility guidelines measure it.
double ContrastRatio(Rgb a, Rgb b);

// Black or white, whichever reads better on background.
Rgb TextColorOn(Rgb background);

// "#rrggbb".
std::string CssColor(Rgb color);

// Normal text needs this ratio to its background to be readable by most people.
inline constexpr double ReadableContrast = 4.5;

} // namespace picturon
