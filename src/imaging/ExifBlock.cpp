/*
 * Walks a JPEG's segments and returns the body of the APP1 segment that starts with "Exif\0\0",
 * stopping once one is found.
 */
#include "ExifBlock.h"

#include "JpegSegments.h"

#include <cstddef>

namespace picturon {

std::string_view ExifBlock(std::string_view jpeg) {
    std::string_view found;
    ForEachJpegSegment(jpeg, [&](unsigned char marker, std::string_view body) {
        if (marker == 0xE1 && body.starts_with(std::string_view("Exif\0\0", 6)))
            found = body;
        return found.empty();
    });
    return found;
}

} // namespace picturon
