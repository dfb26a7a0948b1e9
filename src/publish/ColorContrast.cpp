/*
 * Measures colour contrast from relative luminance, picks black or white text for a background by
 * it, and formats colours as CSS hex.
 */
#include "ColorContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picturon {

namespace {

double Channel(std::uint8_t value) {
    const double c = value / 255.0;
    // Undoes the sRGB curve per channel: up to 0.04045 the value is scaled linearly, above it a
    // 2.4 power applies; 255 maps to 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Rgb color) {
    return 0.2126 * Channel(color.R) + 0.7152 * Channel(color.G) + 0.0722 * Channel(color.B);
}

} // namespace

double ContrastRatio(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the ratio is at least 1: white on black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb TextColorOn(Rgb background) {
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    // Ties go to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

std::string CssColor(Rgb color) {
    char text[8];
    // Eight bytes hold "#", six hex digits and the terminator.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.R, color.G, color.B);
    return text;
}

} // namespace picturon
