#pragma once

#include <string>
#include <string_view>

namespace picturon {

// An EXIF block ("Exif\0\0" and the TIFF data) made fit for a picture the program stores
// upright from another format: the position (GPS), the maker's private notes and the
// thumbnail are dropped, and the orientation says 1 so the picture is not turned twice.
// Empty when the block cannot be read.
std::string ExifForUprightPicture(std::string_view exif);

// The JPEG with the EXIF block as its APP1 segment and the colour profile in APP2
// "ICC_PROFILE" segments, behind its JFIF header. Either may be empty; a block too large
// for its segment is left out. Raises EImageError for bytes that are not a JPEG.
std::string JpegWithMetadata(std::string_view jpeg, std::string_view exif,
                             std::string_view iccProfile);

} // namespace picturon
