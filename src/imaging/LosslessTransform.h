#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace picturon {

// The four turns of the editor, as seen on the upright picture.
enum class PictureTurn { RotateRight, RotateLeft, FlipHorizontal, FlipVertical };

// The JPEG turned by moving its compressed blocks, without decoding: nothing is lost, so
// four quarter turns give the same pixels back. The stored EXIF orientation is taken
// into the turn and set to 1 (upright), so the result is upright as the editor shows it.
// None when the turn cannot be exact (blocks cut by the right or bottom edge would have
// to move) or the bytes cannot be turned this way: the caller then re-encodes.
std::optional<std::string> TurnJpegLossless(std::string_view jpeg, PictureTurn turn);

} // namespace picturon
