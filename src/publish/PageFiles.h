#pragma once

#include <string_view>

namespace picturon {

// The style sheet and script every modern page loads, written once into the gallery as
// "gallery.css" and "gallery.js" (kept in src/publish/pages).
extern const std::string_view GalleryCss;
extern const std::string_view GalleryJs;

} // namespace picturon
