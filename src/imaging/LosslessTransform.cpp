#include "LosslessTransform.h"

#include "JpegCodec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <turbojpeg.h>

namespace picturon {

namespace {

// A turn of the picture as a matrix on pixel positions measured from the centre, y
// pointing down: (x, y) goes to (A x + B y, C x + D y).
struct Matrix {
    int A, B, C, D;
    friend bool operator==(const Matrix&, const Matrix&) = default;
    // This after first.
    Matrix After(const Matrix& first) const {
        return {A * first.A + B * first.C, A * first.B + B * first.D, C * first.A + D * first.C,
                C * first.B + D * first.D};
    }
};

struct Operation {
    int Code; // TJXOP_...
    Matrix Moves;
};

constexpr std::array<Operation, 8> Operations = {{
    {TJXOP_NONE, {1, 0, 0, 1}},
    {TJXOP_HFLIP, {-1, 0, 0, 1}},
    {TJXOP_VFLIP, {1, 0, 0, -1}},
    {TJXOP_TRANSPOSE, {0, 1, 1, 0}},
    {TJXOP_TRANSVERSE, {0, -1, -1, 0}},
    {TJXOP_ROT90, {0, -1, 1, 0}}, // clockwise
    {TJXOP_ROT180, {-1, 0, 0, -1}},
    {TJXOP_ROT270, {0, 1, -1, 0}},
}};

// What makes a picture stored with an EXIF orientation (1 to 8) upright.
Matrix Upright(int orientation) {
    switch (orientation) {
    case 2:
        return Operations[1].Moves;
    case 3:
        return Operations[6].Moves;
    case 4:
        return Operations[2].Moves;
    case 5:
        return Operations[3].Moves;
    case 6:
        return Operations[5].Moves;
    case 7:
        return Operations[4].Moves;
    case 8:
        return Operations[7].Moves;
    default:
        return Operations[0].Moves;
    }
}

Matrix TurnMatrix(PictureTurn turn) {
    switch (turn) {
    case PictureTurn::RotateRight:
        return Operations[5].Moves;
    case PictureTurn::RotateLeft:
        return Operations[7].Moves;
    case PictureTurn::FlipHorizontal:
        return Operations[1].Moves;
    case PictureTurn::FlipVertical:
        break;
    }
    return Operations[2].Moves;
}

std::uint16_t Read16(const std::uint8_t* p, bool big) {
    return static_cast<std::uint16_t>(big ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
}

std::uint32_t Read32(const std::uint8_t* p, bool big) {
    return big ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                     (std::uint32_t{p[2]} << 8) | p[3]
               : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                     (std::uint32_t{p[1]} << 8) | p[0];
}

// Sets the orientation entry of the first EXIF segment's main directory to 1 in place;
// the segment keeps its size, so nothing else moves.
void MarkUpright(std::string& jpeg) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(jpeg.data());
    const std::size_t size = jpeg.size();
    std::size_t at = 2; // after the start-of-image marker
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const int marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) // the picture data starts: no EXIF before it
            return;
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        const std::size_t end = at + 2 + length;
        if (length < 2 || end > size)
            return;
        if (marker == 0xE1 && length >= 16 &&
            std::string_view(jpeg).substr(at + 4, 6) == std::string_view("Exif\0\0", 6)) {
            std::uint8_t* tiff = bytes + at + 10;
            const std::size_t tiffSize = end - (at + 10);
            const bool big = tiff[0] == 'M';
            if ((tiff[0] != 'M' && tiff[0] != 'I') || tiff[1] != tiff[0])
                return;
            const std::uint32_t directory = Read32(tiff + 4, big);
            if (directory + 2 > tiffSize)
                return;
            const std::size_t entries = Read16(tiff + directory, big);
            for (std::size_t i = 0; i < entries; ++i) {
                std::uint8_t* entry = tiff + directory + 2 + 12 * i;
                if (directory + 2 + 12 * (i + 1) > tiffSize)
                    return;
                if (Read16(entry, big) == 0x0112 && Read16(entry + 2, big) == 3) {
                    entry[8] = big ? 0 : 1;
                    entry[9] = big ? 1 : 0;
                    return;
                }
            }
            return;
        }
        at = end;
    }
}

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

std::optional<std::string> TurnJpegLossless(std::string_view jpeg, PictureTurn turn) {
    JpegHeader header;
    try {
        header = ReadJpegHeader(jpeg);
    } catch (...) {
        return std::nullopt;
    }
    const Matrix wanted = TurnMatrix(turn).After(Upright(header.Orientation));
    const Operation* operation = nullptr;
    for (const auto& candidate : Operations)
        if (candidate.Moves == wanted)
            operation = &candidate;
    if (!operation)
        return std::nullopt;

    const std::unique_ptr<void, HandleCloser> handle(tjInitTransform());
    if (!handle)
        return std::nullopt;
    tjtransform transform{};
    transform.op = operation->Code;
    // Exact or not at all; the blocks keep their scan structure, the markers (EXIF, colour
    // profile) are kept.
    transform.options = TJXOPT_PERFECT | (header.Progressive ? TJXOPT_PROGRESSIVE : 0);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Damaged data is refused rather than turned: the re-encoding path then names it.
    const int failed =
        tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(jpeg.data()),
                    static_cast<unsigned long>(jpeg.size()), 1, &output, &outputSize, &transform,
                    TJFLAG_STOPONWARNING);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(output, tjFree);
    if (failed || !output || outputSize == 0)
        return std::nullopt;
    std::string turned(reinterpret_cast<const char*>(output), outputSize);
    // The transform codes a baseline picture with the standard tables, which makes a
    // photo whose tables were made for it grow by several percent.
    if (!header.Progressive) {
        try {
            turned = OptimizeJpegCoding(turned);
        } catch (...) {
            return std::nullopt;
        }
    }
    if (header.Orientation != 1)
        MarkUpright(turned);
    return turned;
}

} // namespace picturon
