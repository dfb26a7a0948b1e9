/*
 * Interpolates each colour channel on its own, row by row.
 */
#include "Gradient.h"

#include "Colors.h"

#include <algorithm>
#include <cmath>

namespace picturon {

std::vector<std::int32_t> GradientRows(std::int32_t startColor, std::int32_t endColor, int height) {
    if (startColor < 0)
        startColor = clYellow;
    if (endColor < 0)
        endColor = clFuchsia;
    std::vector<std::int32_t> rows;
    if (height <= 0)
        return rows;
    // Example: height 4 from 0 to 255 in one channel gives 0, 64 (63.75), 128 (127.5 to even) and
    // 191 (191.25).
    const double step = 1.0 / height;
    rows.reserve(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::int32_t color = 0;
        // Shifts 0, 8 and 16 cover the three colour bytes; the top byte stays zero.
        for (int shift = 0; shift <= 16; shift += 8) {
            const int from = (startColor >> shift) & 0xFF;
            const int to = (endColor >> shift) & 0xFF;
            // Halves go to the even neighbour, as the default rounding mode does.
            const double value = std::nearbyint(from + (to - from) * step * y);
            color |= static_cast<std::int32_t>(std::clamp(value, 0.0, 255.0)) << shift;
        }
        rows.push_back(color);
    }
    return rows;
}

} // namespace picturon
