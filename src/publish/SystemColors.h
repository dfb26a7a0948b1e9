#pragma once

#include "Bitmap.h"

#include <cstdint>

namespace picturon {

// The colour a colour value paints: plain values are red, green and blue; system
// colours take the standard desktop scheme (window white, button face #F0F0F0,
// tooltip #FFFFE1; any other role white).
Rgb ResolveColor(std::int32_t color);
// A colour of the desktop's scheme rather than one chosen by its value.
inline bool IsSystemColor(std::int32_t color) {
    return color < 0;
}

} // namespace picturon
