/*
 * Each segment's two-byte big-endian length counts itself but not its marker, so the walk steps 2
 * + length bytes from one marker to the next; a byte other than 0xFF where a marker should be also
 * ends it.
 */
#include "JpegSegments.h"

#include <cstddef>

namespace picturon {

void ForEachJpegSegment(
    std::string_view jpeg,
    const std::function<bool(unsigned char marker, std::string_view body)>& visit) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg[at]); };
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return;
    for (std::size_t at = 2; at + 4 <= jpeg.size() && byte(at) == 0xFF;) {
        const unsigned char marker = byte(at + 1);
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the picture data: no more metadata
            return;
        const std::size_t length = static_cast<std::size_t>(byte(at + 2) << 8 | byte(at + 3));
        // A length below 2 cannot cover its own bytes. For example, FF E1 00 10 at offset 2 gives
        // a 14-byte body and the next marker at 20.
        if (length < 2 || at + 2 + length > jpeg.size())
            return;
        if (!visit(marker, jpeg.substr(at + 4, length - 2)))
            return;
        at += 2 + length;
    }
}

} // namespace picturon
