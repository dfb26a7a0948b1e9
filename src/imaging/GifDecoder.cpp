// The first frame of a GIF picture as a 32-bit raster whose transparent parts have
// alpha 0.
#include "ImageError.h"
#include "JpegCodec.h"
#include "PictureFile.h"

#include <cstring>
#include <gif_lib.h>

namespace picturon {

namespace {

// Read state for giflib: the whole file and how far reading has come; Position never passes
// Bytes.size().
struct MemoryInput {
    std::string_view Bytes;
    std::size_t Position = 0;
};

// The input callback given to DGifOpen: copies up to count bytes and returns fewer, possibly zero,
// at the end of the file.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const std::size_t n =
        std::min(static_cast<std::size_t>(count), input->Bytes.size() - input->Position);
    std::memcpy(buffer, input->Bytes.data() + input->Position, n);
    input->Position += n;
    return static_cast<int>(n);
}

// Closes the giflib handle when decoding ends, including through an exception; the close error is
// ignored.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void Raise(int error) {
    const char* text = GifErrorString(error);
    throw EImageError(std::string("GIF: ") + (text ? text : "unknown error"));
}

} // namespace

// Walks the records up to the first image and keeps the transparent index from graphics control
// extensions met on the way. It then draws that image onto a screen-sized canvas and returns
// without reading further.
Bitmap DecodeGif(std::string_view bytes) {
    MemoryInput input{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif)
        Raise(error);
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            Raise(gif->Error);
        if (record == TERMINATE_RECORD_TYPE)
            throw EImageError("GIF: the file holds no picture");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif.get(), &code, &extension) == GIF_ERROR)
                Raise(gif->Error);
            // The first byte is the block's length, and a graphics control block needs at least 4
            // bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && extension && extension[0] >= 4) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(extension[0], extension + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // The rest of the extension's sub-blocks must be read so that the next record type
            // comes from the right place.
            while (extension) {
                if (DGifGetExtensionNext(gif.get(), &extension) == GIF_ERROR)
                    Raise(gif->Error);
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE)
            continue;

        if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
            Raise(gif->Error);
        const GifImageDesc& frame = gif->Image;
        // The canvas is the logical screen, with the frame placed at its Left and Top; a screen
        // without a positive size takes the frame's size.
        int width = gif->SWidth, height = gif->SHeight;
        if (width <= 0 || height <= 0) {
            width = frame.Width;
            height = frame.Height;
        }
        // Both sizes are checked because the frame may be larger than the screen.
        if (static_cast<long long>(width) * height > MaxPicturePixels ||
            static_cast<long long>(frame.Width) * frame.Height > MaxPicturePixels)
            throw EImageError("The picture is too large (" + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels)");
        // One byte of LZW data stands for at most a few thousand pixels; a frame that
        // claims more than the rest of the file can hold is refused before room is made.
        const std::size_t remaining = input.Bytes.size() - input.Position;
        // With 100 bytes left, at most 409,600 pixels pass, so a 1000 x 1000 frame is refused.
        if (static_cast<unsigned long long>(frame.Width) *
                static_cast<unsigned long long>(frame.Height) >
            remaining * 4096ULL)
            throw EImageError("GIF: the file is truncated");
        // A frame's own colour table comes before the global one.
        const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!colors)
            throw EImageError("GIF: the picture has no colour table");

        Bitmap bitmap(width, height, PixelFormat::pf32bit);
        bitmap.HasAlpha = true;
        // Zeroed so that everything the frame does not cover, and every transparent pixel, ends
        // with alpha 0.
        if (!bitmap.Empty()) // outside the frame: transparent
            std::memset(bitmap.Row(0), 0, bitmap.ByteSize());
        // One row of indices; max keeps a negative width from becoming a huge size.
        std::vector<GifPixelType> line(static_cast<std::size_t>(std::max(frame.Width, 0)));
        const auto store = [&](int row) {
            const int y = frame.Top + row;
            if (y < 0 || y >= height)
                return;
            std::uint8_t* dest = bitmap.Row(y);
            for (int i = 0; i < frame.Width; ++i) {
                const int x = frame.Left + i;
                const int index = line[static_cast<std::size_t>(i)];
                // Pixels off the canvas are clipped, and transparent ones leave the zeroed pixel
                // as it is.
                if (x < 0 || x >= width || index == transparent)
                    continue;
                // An index past the colour table draws opaque black.
                const GifColorType color =
                    index < colors->ColorCount ? colors->Colors[index] : GifColorType{0, 0, 0};
                std::uint8_t* pixel = dest + 4 * x;
                pixel[0] = color.Blue;
                pixel[1] = color.Green;
                pixel[2] = color.Red;
                pixel[3] = 255;
            }
        };
        const auto readLine = [&](int row) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
                Raise(gif->Error);
            store(row);
        };
        // Interlaced rows arrive in four passes: with 10 rows the order is 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9.
        if (frame.Interlace) {
            constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < frame.Height; row += step[pass])
                    readLine(row);
        } else {
            for (int row = 0; row < frame.Height; ++row)
                readLine(row);
        }
        return bitmap;
    }
}

} // namespace picturon
