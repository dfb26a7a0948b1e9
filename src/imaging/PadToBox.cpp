#include "PadToBox.h"

#include <algorithm>
#include <cstring>

namespace picturon {

void PadToBox(TJPEGImage& picture, int width, int height, Rgb color, bool forced) {
    if (!forced && picture.Height() < height && picture.Width() < width)
        return;
    const Bitmap image = picture.ToBitmap();
    Bitmap canvas(width, height);
    canvas.Fill(color);
    // Half the difference, truncated toward zero; the picture may stick out at the top.
    const int left = std::max(0, (width - image.Width()) / 2);
    const int top = (height - image.Height()) / 2;
    const int columns = std::min(image.Width(), width - left);
    for (int y = std::max(0, top); y < std::min(height, top + image.Height()); ++y) {
        if (columns > 0)
            std::memcpy(canvas.Row(y) + 3 * left, image.Row(y - top),
                        static_cast<std::size_t>(columns) * 3);
    }
    picture.Assign(std::move(canvas));
}

} // namespace picturon
