#pragma once

#include <string>
#include <string_view>

namespace picturon {

// One line of what the camera recorded in a JPEG's EXIF data: camera, lens, focal
// length, exposure time, aperture, ISO and the day taken, each left out when absent;
// empty when there is none. Position, serial numbers and owner are never read.
std::string PhotoDetailsLine(std::string_view jpegBytes);

} // namespace picturon
