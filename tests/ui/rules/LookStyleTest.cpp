/*
 * Table tests for two look rules. DesktopScheme turns an optional portal value and a GTK theme
 * name into a colour scheme. ChooseLookStyle picks a Qt style and a palette kind from the program
 * look, that scheme, the starting style, the installed styles and the desktop name. Each row is
 * traced so that a failure points at its case.
 */
#include "LookStyle.h"

#include <gtest/gtest.h>

using namespace picturon;

// The rows show that a portal value of 1 or 2 decides on its own. A 0 or no value falls back to
// the theme name, where a dark suffix after a colon or hyphen counts in any letter case, but a
// name that only starts with Dark does not.
TEST(DesktopScheme, ThePortalDecidesThenTheGtkTheme) {
    const struct {
        std::optional<unsigned> portal;
        const char* gtkTheme;
        ColorScheme expected;
    } cases[] = {
        {1u, "", ColorScheme::Dark},
        {2u, "Adwaita:dark", ColorScheme::Light}, // the portal's word wins
        {0u, "Adwaita:dark", ColorScheme::Dark},  // no preference: the theme tells
        {std::nullopt, "Adwaita-dark", ColorScheme::Dark},
        {std::nullopt, "Adwaita:DARK", ColorScheme::Dark},
        {std::nullopt, "Darkly", ColorScheme::Light},
        {std::nullopt, "", ColorScheme::Light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gtkTheme);
        EXPECT_EQ(DesktopScheme(c.portal, c.gtkTheme), c.expected);
    }
}

// The rows show Classic keeping the start style with its start palette. Breeze is chosen only in a
// KDE session that has it installed, so ubuntu:GNOME and XFCE get Fusion. Windows is replaced by
// Fusion. A platform style such as gtk2 keeps its start palette.
TEST(ChooseLookStyle, ClassicKeepsTheStartAndSystemFollowsTheDesktop) {
    const std::vector<std::string> plain{"Windows", "Fusion"};
    const std::vector<std::string> withBreeze{"Breeze", "Windows", "Fusion"};
    const struct {
        ProgramLook look;
        ColorScheme scheme;
        const char* start;
        const std::vector<std::string>& styles;
        const char* desktop;
        LookStyle expected;
    } cases[] = {
        {ProgramLook::Classic,
         ColorScheme::Dark,
         "Fusion",
         withBreeze,
         "KDE",
         {"Fusion", PaletteKind::Start}},
        {ProgramLook::System,
         ColorScheme::Light,
         "Fusion",
         plain,
         "GNOME",
         {"Fusion", PaletteKind::Light}},
        {ProgramLook::System,
         ColorScheme::Dark,
         "Windows",
         plain,
         "",
         {"Fusion", PaletteKind::Dark}},
        {ProgramLook::System,
         ColorScheme::Dark,
         "Fusion",
         withBreeze,
         "KDE",
         {"Breeze", PaletteKind::Start}},
        // Breeze installed, but not a KDE session: the desktop's scheme on Fusion.
        {ProgramLook::System,
         ColorScheme::Dark,
         "Fusion",
         withBreeze,
         "XFCE",
         {"Fusion", PaletteKind::Dark}},
        // A desktop style the platform picked keeps its own colours.
        {ProgramLook::System,
         ColorScheme::Dark,
         "gtk2",
         plain,
         "GNOME",
         {"gtk2", PaletteKind::Start}},
        {ProgramLook::System,
         ColorScheme::Light,
         "Fusion",
         plain,
         "ubuntu:GNOME",
         {"Fusion", PaletteKind::Light}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " on " + c.desktop);
        EXPECT_EQ(ChooseLookStyle(c.look, c.scheme, c.start, c.styles, c.desktop), c.expected);
    }
}
