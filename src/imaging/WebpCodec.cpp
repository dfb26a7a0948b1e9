/*
 * Encodes bitmaps to lossy WebP in memory and reads the size a WebP file declares, both through
 * libwebp. Two holders tie libwebp's picture and memory writer to scope, so a throw after they are
 * made still frees what the library allocated. Encoding checks the bitmap, brings it to 24-bit
 * BGR, sets quality and method, imports the pixels, then lets the encoder write into the memory
 * writer, whose bytes are copied into the returned string.
 */
#include "WebpCodec.h"

#include "ImageError.h"

#include <algorithm>
#include <webp/decode.h>
#include <webp/encode.h>

namespace picturon {

namespace {

// Copying is deleted because a copy would hold the same library buffers, and both destructors
// would free them.
struct PictureHolder {
    WebPPicture Picture;
    PictureHolder() { WebPPictureInit(&Picture); }
    ~PictureHolder() { WebPPictureFree(&Picture); }
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;
};

struct WriterHolder {
    WebPMemoryWriter Writer;
    WriterHolder() { WebPMemoryWriterInit(&Writer); }
    ~WriterHolder() { WebPMemoryWriterClear(&Writer); }
    WriterHolder(const WriterHolder&) = delete;
    WriterHolder& operator=(const WriterHolder&) = delete;
};

} // namespace

std::string EncodeWebp(const Bitmap& source, int quality, int effort) {
    if (source.Empty())
        throw EImageError("An empty picture cannot be saved as WebP");
    if (source.Width() > WEBP_MAX_DIMENSION || source.Height() > WEBP_MAX_DIMENSION)
        throw EImageError("The picture is too large for WebP (" + std::to_string(source.Width()) +
                          " x " + std::to_string(source.Height()) + " pixels)");
    // Only a bitmap in another format is copied and converted; a 24-bit source is read where it
    // is, since it is const here.
    Bitmap converted;
    const Bitmap* bgr = &source;
    if (source.Format() != PixelFormat::pf24bit) {
        converted = source;
        converted.ConvertTo24();
        bgr = &converted;
    }
    WebPConfig config;
    if (!WebPConfigInit(&config))
        throw EImageError("The WebP library does not match its headers");
    // Settings out of range are clamped, not refused: quality 0 becomes 1, 150 becomes 100, and
    // effort 9 becomes method 6.
    config.quality = static_cast<float>(std::clamp(quality, 1, 100));
    config.method = std::clamp(effort, 0, 6);
    PictureHolder picture;
    picture.Picture.width = bgr->Width();
    picture.Picture.height = bgr->Height();
    // The import reads rows Stride() bytes apart from row 0, so any padding at row ends is
    // skipped.
    if (!WebPPictureImportBGR(&picture.Picture, bgr->Row(0), static_cast<int>(bgr->Stride())))
        throw EImageError("Out of memory while saving a picture as WebP");
    WriterHolder writer;
    // The encoder hands its output in pieces to WebPMemoryWrite, which appends them to
    // writer.Writer reached through custom_ptr.
    picture.Picture.writer = WebPMemoryWrite;
    picture.Picture.custom_ptr = &writer.Writer;
    if (!WebPEncode(&config, &picture.Picture))
        throw EImageError("The picture cannot be saved as WebP (error " +
                          std::to_string(static_cast<int>(picture.Picture.error_code)) + ")");
    return std::string(reinterpret_cast<const char*>(writer.Writer.mem), writer.Writer.size);
}

WebpSize ReadWebpSize(std::string_view bytes) {
    WebpSize size;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &size.Width,
                     &size.Height))
        throw EImageError("The data is not a WebP picture");
    return size;
}

} // namespace picturon
