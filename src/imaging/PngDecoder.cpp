// PNG pictures through libpng's simplified interface, as 32-bit rasters with alpha.
#include "ColorProfile.h"
#include "ImageError.h"
#include "JpegCodec.h"
#include "PictureFile.h"

#include <png.h>

namespace picturon {

namespace {

// Frees the libpng image on every exit, including each throw after reading has begun.
struct ImageFreer {
    png_image* Image;
    ~ImageFreer() { png_image_free(Image); }
};

} // namespace

Bitmap DecodePng(std::string_view bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ImageFreer freer{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw EImageError(std::string("PNG: ") + image.message);
    // The product is taken in 64 bits before anything is allocated, so 100000 x 100000 is caught
    // as 10^10 rather than wrapping.
    if (static_cast<long long>(image.width) * image.height > MaxPicturePixels)
        throw EImageError("The picture is too large (" + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels)");
    // The format can only be set after begin_read has filled in the header fields, and before
    // finish_read.
    image.format = PNG_FORMAT_BGRA;
    Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height),
                  PixelFormat::pf32bit);
    bitmap.HasAlpha = true;
    // A zero-sized picture returns before finish_read, because it has no row 0 to write into.
    if (bitmap.Empty())
        return bitmap;
    // No background colour is given, because alpha is kept; no colour map is given, because the
    // format has none.
    if (!png_image_finish_read(&image, nullptr, bitmap.Row(0),
                               static_cast<png_int_32>(bitmap.Stride()), nullptr))
        throw EImageError(std::string("PNG: ") + image.message);
    // libpng leaves an embedded profile to the reader.
    if (const auto toSrgb =
            SrgbConversion::For(PngColorProfile(bytes), SrgbConversion::Layout::Bgra))
        for (int y = 0; y < bitmap.Height(); ++y)
            toSrgb->Convert(bitmap.Row(y), static_cast<std::size_t>(bitmap.Width()));
    return bitmap;
}

} // namespace picturon
