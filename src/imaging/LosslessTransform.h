#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace picturon {

// The four turns of the editor, as seen on the upright picture.
enum class PictureTurn { RotateRight, RotateLeft, FlipHorizontal, FlipVertical };

// The EXIF orientation (1 to 8) that shows a picture stored with `orientation` turned
// once more: the orientations are the eight symmetries of a rectangle, and a turn
// follows whatever the stored one already does.
int TurnedOrientation(int orientation, PictureTurn turn);

// The JPEG turned without a pixel changing: only its EXIF orientation changes, so four
// quarter turns, or two flips, give its bytes back (see JpegWithOrientation). None for
// bytes that are not a JPEG.
std::optional<std::string> TurnJpegLossless(std::string_view jpeg, PictureTurn turn);

} // namespace picturon
