#pragma once

#include <QPalette>

namespace picturon::ui {

// The colours of the System look where the desktop gives none of its own: close to the
// GTK desktops' light and dark themes.
QPalette LightSystemPalette();
QPalette DarkSystemPalette();

} // namespace picturon::ui
