/*
 * Turns pictures into Qt images: a bitmap is brought to 24 bits and copied row by row, and JPEG
 * bytes are decoded first.
 */
#include "PictureImage.h"

#include "ImageError.h"
#include "JpegImage.h"

#include <cstring>

namespace picturon::ui {

QImage ToQImage(Bitmap bitmap) {
    if (bitmap.Format() != PixelFormat::pf24bit)
        bitmap.ConvertTo24();
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_BGR888);
    // Each 24-bit row holds three bytes per pixel, so a row 100 pixels wide copies 300 bytes into
    // its scan line.
    const auto bytes = static_cast<std::size_t>(bitmap.Width()) * 3;
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), bitmap.Row(y), bytes);
    return image;
}

QImage JpegToQImage(const std::string& jpeg) {
    try {
        TJPEGImage picture;
        picture.LoadFromBytes(jpeg);
        return ToQImage(picture.ToBitmap());
    } catch (const EImageError&) {
        return {};
    }
}

} // namespace picturon::ui
