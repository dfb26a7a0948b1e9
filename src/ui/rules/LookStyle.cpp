/*
 * Decides light or dark and the style to use from plain values, with no calls to Qt.
 */
#include "LookStyle.h"

#include "AsciiText.h"

#include <algorithm>

namespace picturon {

ColorScheme DesktopScheme(std::optional<unsigned> portalValue, std::string_view gtkTheme) {
    // Any portal value other than 0 and 1 counts as Light; 0 falls through to the GTK theme.
    if (portalValue && *portalValue != 0)
        return *portalValue == 1 ? ColorScheme::Dark : ColorScheme::Light;
    const std::string theme = ToLowerAscii(std::string(gtkTheme));
    const auto colon = theme.rfind(':');
    // Only the part after the last colon counts: "adwaita:dark" is dark, "dark:adwaita" is not.
    if (colon != std::string::npos && theme.substr(colon + 1) == "dark")
        return ColorScheme::Dark;
    // Themes whose dark variant is a theme of its own ("Adwaita-dark").
    if (theme.size() >= 5 && theme.ends_with("-dark"))
        return ColorScheme::Dark;
    return ColorScheme::Light;
}

LookStyle ChooseLookStyle(ProgramLook look, ColorScheme scheme, std::string_view startStyle,
                          const std::vector<std::string>& styles, std::string_view desktop) {
    const std::string start(startStyle);
    if (look == ProgramLook::Classic)
        return {start, PaletteKind::Start};
    const auto named = [&](std::string_view wanted) {
        return std::find_if(styles.begin(), styles.end(), [&](const std::string& style) {
            return EqualsIgnoreCase(style, wanted);
        });
    };
    const std::string desktops = ToLowerAscii(std::string(desktop));
    // Searched as a substring of the lowered name, so "KDE" anywhere in a colon-separated desktop
    // list matches.
    if (desktops.find("kde") != std::string::npos && named("Breeze") != styles.end())
        return {*named("Breeze"), PaletteKind::Start};
    // An empty start style falls through to Fusion.
    if (!start.empty() && !EqualsIgnoreCase(start, "Fusion") && !EqualsIgnoreCase(start, "Windows"))
        return {start, PaletteKind::Start};
    return {"Fusion", scheme == ColorScheme::Dark ? PaletteKind::Dark : PaletteKind::Light};
}

} // namespace picturon
