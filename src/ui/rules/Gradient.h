#pragma once

#include <cstdint>
#include <vector>

namespace picturon {

// The colour of each of the height rows of the message dialogs' background: row 0 has
// startColor, each next row one step of 1/height nearer to endColor, so the last row
// stops one step short of it. A system colour (negative) stands for yellow at the
// start and fuchsia at the end. Colours are 0x00BBGGRR.
std::vector<std::int32_t> GradientRows(std::int32_t startColor, std::int32_t endColor, int height);

} // namespace picturon
