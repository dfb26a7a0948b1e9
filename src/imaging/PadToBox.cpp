#include "PadToBox.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace picturon {

void PadToBox(TJPEGImage& picture, int width, int height, Rgb color, bool forced) {
    if (!forced && picture.Height() < height && picture.Width() < width)
        return;
    // A raster held is read in place; only loaded bytes are decoded.
    std::optional<Bitmap> decoded;
    if (!picture.Raster() || picture.Raster()->Format() != PixelFormat::pf24bit)
        decoded = picture.ToBitmap();
    const Bitmap& image = decoded ? *decoded : *picture.Raster();
    // Half the difference, truncated toward zero; the picture may stick out at the top.
    const int left = std::max(0, (width - image.Width()) / 2);
    const int top = (height - image.Height()) / 2;
    const int columns = std::clamp(image.Width(), 0, width - left);
    const int firstRow = std::clamp(top, 0, height);
    const int endRow = std::clamp(top + image.Height(), firstRow, height);
    Bitmap canvas(width, height);
    // The colour is written only where the picture leaves room: one row of it is made,
    // and copied.
    std::vector<std::uint8_t> border(static_cast<std::size_t>(width) * 3);
    for (std::size_t x = 0; x < border.size(); x += 3) {
        border[x] = color.B;
        border[x + 1] = color.G;
        border[x + 2] = color.R;
    }
    const std::size_t leftBytes = static_cast<std::size_t>(left) * 3;
    const std::size_t pictureBytes = static_cast<std::size_t>(columns) * 3;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = canvas.Row(y);
        if (y < firstRow || y >= endRow || columns == 0) {
            std::memcpy(row, border.data(), border.size());
            continue;
        }
        std::memcpy(row, border.data(), leftBytes);
        std::memcpy(row + leftBytes, image.Row(y - top), pictureBytes);
        std::memcpy(row + leftBytes + pictureBytes, border.data(),
                    border.size() - leftBytes - pictureBytes);
    }
    picture.Assign(std::move(canvas));
}

} // namespace picturon
