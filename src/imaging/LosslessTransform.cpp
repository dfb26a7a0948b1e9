#include "LosslessTransform.h"

#include "ImageError.h"
#include "JpegCodec.h"
#include "OrientationTag.h"

#include <array>

namespace picturon {

namespace {

// A symmetry as a matrix on pixel positions measured from the centre, y pointing down:
// (x, y) goes to (A x + B y, C x + D y).
struct Matrix {
    int A, B, C, D;
    friend bool operator==(const Matrix&, const Matrix&) = default;
    // This after first.
    Matrix After(const Matrix& first) const {
        return {A * first.A + B * first.C, A * first.B + B * first.D, C * first.A + D * first.C,
                C * first.B + D * first.D};
    }
};

// What makes a picture stored with EXIF orientation n upright, at index n - 1.
constexpr std::array<Matrix, 8> Upright = {{
    {1, 0, 0, 1},   // as stored
    {-1, 0, 0, 1},  // mirrored left to right
    {-1, 0, 0, -1}, // half a turn
    {1, 0, 0, -1},  // mirrored top to bottom
    {0, 1, 1, 0},   // transposed
    {0, -1, 1, 0},  // a quarter turn clockwise
    {0, -1, -1, 0}, // transposed across the other diagonal
    {0, 1, -1, 0},  // a quarter turn anticlockwise
}};

Matrix TurnMatrix(PictureTurn turn) {
    switch (turn) {
    case PictureTurn::RotateRight:
        return Upright[5];
    case PictureTurn::RotateLeft:
        return Upright[7];
    case PictureTurn::FlipHorizontal:
        return Upright[1];
    case PictureTurn::FlipVertical:
        break;
    }
    return Upright[3];
}

} // namespace

int TurnedOrientation(int orientation, PictureTurn turn) {
    const Matrix stored = Upright[orientation >= 1 && orientation <= 8 ? orientation - 1 : 0];
    const Matrix wanted = TurnMatrix(turn).After(stored);
    int turned = 1;
    while (Upright[turned - 1] != wanted)
        ++turned; // the eight form a group: one of them is always the product
    return turned;
}

std::optional<std::string> TurnJpegLossless(std::string_view jpeg, PictureTurn turn) {
    int orientation = 1;
    try {
        orientation = ReadJpegHeader(jpeg).Orientation;
    } catch (const EImageError&) {
        return std::nullopt;
    }
    return JpegWithOrientation(jpeg, TurnedOrientation(orientation, turn));
}

} // namespace picturon
