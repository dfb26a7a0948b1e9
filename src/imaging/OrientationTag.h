#pragma once

#include <string>
#include <string_view>

namespace picturon {

// The JPEG with its EXIF orientation (1 to 8) set and every other byte as it was: the
// picture data, the other markers and the other EXIF entries. A photo without an EXIF
// block gets a small one of its own; a block without the entry gets it in a copy of its
// first directory added behind its data, so no offset inside the block moves. Both go
// again when the orientation returns to 1, which gives the photo's bytes back.
// Raises EImageError for bytes that are not a JPEG or whose orientation cannot be set.
std::string JpegWithOrientation(std::string_view jpeg, int orientation);

} // namespace picturon
