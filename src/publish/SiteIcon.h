#pragma once

#include <string>
#include <string_view>

namespace picturon {

// The file name browsers ask a site for when a page names no icon.
inline constexpr const char* SiteIconName = "favicon.ico";

// A 32 x 32 icon file (ICO) showing the middle square of a JPEG picture, upright, for
// the browser's tab and bookmarks. Raises EImageError for bytes that are no picture.
std::string SiteIconFromJpeg(std::string_view jpeg);

// The icon of a site without a picture to make one from: a small drawn
// landscape in a frame.
std::string DrawnSiteIcon();

} // namespace picturon
