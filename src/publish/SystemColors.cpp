#include "SystemColors.h"

namespace picturon {

Rgb ResolveColor(std::int32_t color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (color >= 0)
        return {static_cast<std::uint8_t>(value & 0xFF),
                static_cast<std::uint8_t>((value >> 8) & 0xFF),
                static_cast<std::uint8_t>((value >> 16) & 0xFF)};
    switch (value & 0xFF) {
    case 15: // button face
        return {0xF0, 0xF0, 0xF0};
    case 24: // tooltip background
        return {0xFF, 0xFF, 0xE1};
    default: // window and every other role
        return {0xFF, 0xFF, 0xFF};
    }
}

} // namespace picturon
