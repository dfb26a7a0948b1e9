#pragma once

#include <cstdint>

namespace picturon {

// Colour values: 0x00BBGGRR; a top byte of 0xFF names a system colour by the index in
// the low byte.
inline constexpr std::int32_t clWindow = static_cast<std::int32_t>(0xFF000005u);
inline constexpr std::int32_t clBtnFace = static_cast<std::int32_t>(0xFF00000Fu);
inline constexpr std::int32_t clYellow = 0x0000FFFF;
inline constexpr std::int32_t clFuchsia = 0x00FF00FF;

} // namespace picturon
