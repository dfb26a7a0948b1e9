#pragma once

#include <string_view>

namespace picturon {

// The style sheet and script every modern page loads, written once into the gallery as
// "gallery.css" and "gallery.js" (kept in src/publish/pages).
extern const std::string_view GalleryCss;
extern const std::string_view GalleryJs;
// What the first screen needs of the style sheet, within each page's own style element.
extern const std::string_view GalleryCriticalCss;

} // namespace picturon
