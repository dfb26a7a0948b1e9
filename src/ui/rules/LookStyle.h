#pragma once

#include "ProgramOptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

enum class ColorScheme { Light, Dark };

// The desktop's light or dark setting: the desktop portal's "color-scheme" (1 prefers
// dark, 2 light, 0 no preference) when the portal answered, else a GTK theme whose
// variant is dark ("Adwaita:dark"); light when neither says.
ColorScheme DesktopScheme(std::optional<unsigned> portalValue, std::string_view gtkTheme);

// The colours a window is drawn in: the ones the program started with (the style's own, or
// the desktop's through its platform theme), or a light or dark set of the program's.
enum class PaletteKind { Start, Light, Dark };

struct LookStyle {
    std::string Style; // a style name as the style factory knows it
    PaletteKind Palette = PaletteKind::Start;
    bool operator==(const LookStyle&) const = default;
};

// Which style and colours a look takes. Classic is exactly how the program started.
// System is the desktop's own: Breeze on KDE when it is installed; a desktop style the
// platform chose at start (neither Fusion nor Windows) with its own colours; otherwise
// Fusion in the light or dark colours the desktop asks for.
LookStyle ChooseLookStyle(ProgramLook look, ColorScheme scheme, std::string_view startStyle,
                          const std::vector<std::string>& styles, std::string_view desktop);

} // namespace picturon
