#pragma once

#include <functional>
#include <string_view>

namespace picturon {

// Walks a JPEG's segments from its start up to the picture data, handing each one's
// marker and body (what follows the length) to visit until it returns false. A file
// that is no JPEG, or a segment that runs past the end, ends the walk quietly: what such
// a file holds is metadata nobody can trust.
void ForEachJpegSegment(
    std::string_view jpeg,
    const std::function<bool(unsigned char marker, std::string_view body)>& visit);

} // namespace picturon
