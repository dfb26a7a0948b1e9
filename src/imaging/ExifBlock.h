#pragma once

#include <string_view>

namespace picturon {

// The EXIF block of a JPEG ("Exif\0\0" and what follows), found by walking its segments
// up to the picture data; empty when there is none. libexif's own search stops at
// segments it does not know, such as a comment, and misses a block behind one.
std::string_view ExifBlock(std::string_view jpeg);

} // namespace picturon
