/*
 * Wraps libjpeg to read JPEG headers, decode JPEGs row by row into 24-bit BGR, encode BGR rasters,
 * and turn rasters upright by EXIF orientation. libjpeg reports fatal errors through ErrorExit,
 * which formats the message and longjmps back to a setjmp near the top of each decoding or
 * encoding function. That function then throws EImageError, so the Decompressor or Compressor
 * holding the libjpeg state is destroyed by ordinary unwinding. DecodeJpeg collects rows into a
 * Bitmap through a RowSink, the same path DecodeJpegRows offers callers that consume rows as they
 * arrive. CMYK pictures are converted by hand, and other pictures with an embedded profile are
 * converted to sRGB per row.
 */
#include "JpegCodec.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include "ColorProfile.h"
#include "ExifBlock.h"
#include "ImageError.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <vector>

namespace picturon {

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back
// to the decoding function, which turns the message into an exception.
struct ErrorManager {
    // Must stay the first member: info->err points at Base, and ErrorExit casts it back to the
    // whole ErrorManager.
    jpeg_error_mgr Base;
    // Set by setjmp in the function that owns this manager; ErrorExit jumps to it after filling
    // Message.
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Warnings are ignored, except that data ending early is an error: a cut-off file
// would otherwise decode with a grey bottom part.
void EmitMessage(j_common_ptr info, int level) {
    // libjpeg passes a negative level for warnings; only the premature end-of-data warning is
    // escalated into a fatal error.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        ErrorExit(info);
}

// Must run before jpeg_create_decompress or jpeg_create_compress, which already report errors
// through info->err.
void SetUpErrors(j_common_ptr info, ErrorManager& errors) {
    info->err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = ErrorExit;
    errors.Base.emit_message = EmitMessage;
    errors.Message[0] = '\0';
}

struct Decompressor {
    jpeg_decompress_struct Info{};
    ErrorManager Errors{};
    Decompressor() {
        SetUpErrors(reinterpret_cast<j_common_ptr>(&Info), Errors);
        jpeg_create_decompress(&Info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// Holds everything EncodeJpeg uses after setjmp. Buffer and Size are filled through jpeg_mem_dest.
// The destructor destroys the compressor first and then frees Buffer.
struct Compressor {
    jpeg_compress_struct Info{};
    ErrorManager Errors{};
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    const Bitmap* Source = nullptr;
    int Quality = 0;
    bool Progressive = false;
    Compressor() {
        SetUpErrors(reinterpret_cast<j_common_ptr>(&Info), Errors);
        jpeg_create_compress(&Info);
    }
    ~Compressor() {
        jpeg_destroy_compress(&Info);
        std::free(Buffer);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

// Returns 1 (upright) in any of these cases: there is no EXIF block, libexif cannot parse it, the
// tag is missing or not a SHORT, or its value lies outside 1 to 8.
int ExifOrientation(std::string_view bytes) {
    const std::string_view block = ExifBlock(bytes);
    if (block.empty())
        return 1;
    ExifData* exif = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(block.data()),
                                             static_cast<unsigned int>(block.size()));
    if (!exif)
        return 1;
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data) {
            // The value is read in the EXIF data's own byte order.
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8)
                orientation = value;
        }
    }
    exif_data_unref(exif);
    return orientation;
}

// The product is taken in long long. For example, 20000 x 10000 = 200000000 exceeds
// MaxPicturePixels (134217728) and is refused before decompression starts.
void CheckSize(long long width, long long height) {
    if (width * height > MaxPicturePixels)
        throw EImageError("The picture is too large (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");
}

// Adobe CMYK JPEGs store inverted values: the colour is the ink times the black.
void CmykRowToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, int width, bool inverted) {
    // Non-inverted values are flipped first so both cases multiply (255 - ink) by (255 - black)
    // and divide by 255 with rounding. For example, non-inverted C=0, M=0, Y=255, K=0 becomes 255,
    // 255, 0, 255, giving blue 0, green 255, red 255: yellow.
    for (int x = 0; x < width; ++x) {
        unsigned c = cmyk[4 * x], m = cmyk[4 * x + 1], y = cmyk[4 * x + 2], k = cmyk[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgr[3 * x] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgr[3 * x + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgr[3 * x + 2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

} // namespace

JpegHeader ReadJpegHeader(std::string_view bytes) {
    Decompressor d;
    JpegHeader header;
    // setjmp returns nonzero only when ErrorExit jumps back; the throw then unwinds d, whose
    // destructor destroys the decompressor.
    if (setjmp(d.Errors.Jump))
        throw EImageError(d.Errors.Message);
    jpeg_mem_src(&d.Info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // TRUE makes a stream that holds only tables, with no image, an error.
    jpeg_read_header(&d.Info, TRUE);
    header.Width = static_cast<int>(d.Info.image_width);
    header.Height = static_cast<int>(d.Info.image_height);
    header.Grayscale = d.Info.jpeg_color_space == JCS_GRAYSCALE;
    header.Progressive = d.Info.progressive_mode != 0;
    // Orientation comes from the EXIF block, which libjpeg does not interpret.
    header.Orientation = ExifOrientation(bytes);
    return header;
}

Bitmap DecodeJpeg(std::string_view bytes, int scaleDenominator) {
    // Collects rows into a full Bitmap; Begin allocates it at the output size, so rows are decoded
    // straight into it.
    struct Raster : RowSink {
        Bitmap Picture;
        void Begin(int width, int height) override { Picture = Bitmap(width, height); }
        std::uint8_t* Target(int y) override { return Picture.Row(y); }
        void Ready(int) override {}
    } raster;
    DecodeJpegRows(bytes, scaleDenominator, raster);
    return std::move(raster.Picture);
}

void DecodeJpegRows(std::string_view bytes, int scaleDenominator, RowSink& sink) {
    Decompressor d;
    // The vector lives behind a pointer set before setjmp, so resizing it later changes no local
    // variable that a longjmp would leave indeterminate.
    const auto cmykRow = std::make_unique<std::vector<JSAMPLE>>();
    // Found before setjmp, as a jump must not skip the destructor of what it holds.
    const auto toSrgb = SrgbConversion::For(JpegColorProfile(bytes), SrgbConversion::Layout::Bgr);
    if (setjmp(d.Errors.Jump))
        throw EImageError(d.Errors.Message);
    jpeg_mem_src(&d.Info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&d.Info, TRUE);
    // Checked on the stored size, before scaling, so the limit does not depend on
    // scaleDenominator.
    CheckSize(d.Info.image_width, d.Info.image_height);
    // Four-channel pictures, CMYK or YCCK, are decoded as CMYK and converted by CmykRowToBgr; all
    // others come out as BGR.
    const bool cmyk = d.Info.jpeg_color_space == JCS_CMYK || d.Info.jpeg_color_space == JCS_YCCK;
    d.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.Info.scale_num = 1;
    // libjpeg rounds scaled sizes up: for example, width 1001 at denominator 8 gives output_width
    // 126.
    d.Info.scale_denom = static_cast<unsigned>(scaleDenominator);
    jpeg_start_decompress(&d.Info);
    const int width = static_cast<int>(d.Info.output_width);
    sink.Begin(width, static_cast<int>(d.Info.output_height));
    if (cmyk)
        cmykRow->resize(static_cast<std::size_t>(width) * 4);
    while (d.Info.output_scanline < d.Info.output_height) {
        const int y = static_cast<int>(d.Info.output_scanline);
        // Ordinary rows are decoded straight into the sink's memory; CMYK rows go to the
        // 4-byte-per-pixel scratch row first.
        JSAMPROW row = cmyk ? cmykRow->data() : sink.Target(y);
        jpeg_read_scanlines(&d.Info, &row, 1);
        // saw_Adobe_marker selects the inverted reading used by Adobe CMYK files.
        if (cmyk)
            CmykRowToBgr(row, sink.Target(y), width, d.Info.saw_Adobe_marker);
        else if (toSrgb)
            toSrgb->Convert(sink.Target(y), static_cast<std::size_t>(width));
        // Ready is called only once the row at Target(y) holds its final colours.
        sink.Ready(y);
    }
    jpeg_finish_decompress(&d.Info);
}

std::string EncodeJpeg(const Bitmap& source, int quality, bool progressive) {
    if (source.Empty())
        throw EImageError("An empty picture cannot be saved as JPEG");
    Bitmap converted;
    // Any other pixel format is copied and converted, because libjpeg is fed 3-byte BGR rows
    // below.
    if (source.Format() != PixelFormat::pf24bit) {
        converted = source;
        converted.ConvertTo24();
    }
    Compressor c;
    // Only what lives in c is used after setjmp, so a jump cannot find it clobbered.
    c.Source = source.Format() == PixelFormat::pf24bit ? &source : &converted;
    // Clamped, so for example 0 becomes 1 and 150 becomes 100.
    c.Quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    c.Progressive = progressive;
    if (setjmp(c.Errors.Jump))
        throw EImageError(c.Errors.Message);
    jpeg_mem_dest(&c.Info, &c.Buffer, &c.Size);
    c.Info.image_width = static_cast<JDIMENSION>(c.Source->Width());
    c.Info.image_height = static_cast<JDIMENSION>(c.Source->Height());
    c.Info.input_components = 3;
    // Must be set before jpeg_set_defaults, which picks its colour settings from in_color_space.
    c.Info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c.Info);
    // TRUE limits the quantization tables to baseline values.
    jpeg_set_quality(&c.Info, c.Quality, TRUE);
    if (c.Progressive)
        jpeg_simple_progression(&c.Info);
    jpeg_start_compress(&c.Info, TRUE);
    while (c.Info.next_scanline < c.Info.image_height) {
        // libjpeg's row type is non-const, but jpeg_write_scanlines only reads from it.
        JSAMPROW row = const_cast<JSAMPROW>(c.Source->Row(static_cast<int>(c.Info.next_scanline)));
        jpeg_write_scanlines(&c.Info, &row, 1);
    }
    jpeg_finish_compress(&c.Info);
    // The output is copied out of c.Buffer here, before c's destructor frees it.
    return std::string(reinterpret_cast<const char*>(c.Buffer), c.Size);
}

Bitmap ApplyOrientation(Bitmap bitmap, int orientation) {
    // Orientation 1, out-of-range values and any format other than 24-bit leave the raster as
    // given.
    if (orientation <= 1 || orientation > 8 || bitmap.Format() != PixelFormat::pf24bit)
        return bitmap;
    const int w = bitmap.Width(), h = bitmap.Height();
    // Orientations 5 to 8 transpose the picture, so width and height trade places.
    const bool swap = orientation >= 5;
    Bitmap upright(swap ? h : w, swap ? w : h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* source = bitmap.Row(y);
        for (int x = 0; x < w; ++x) {
            int ux = x, uy = y;
            switch (orientation) {
            case 2:
                ux = w - 1 - x;
                break;
            case 3:
                ux = w - 1 - x;
                uy = h - 1 - y;
                break;
            case 4:
                uy = h - 1 - y;
                break;
            case 5:
                ux = y;
                uy = x;
                break;
            case 6:
                // For example, orientation 6 with w = 4, h = 2 sends source pixel (0, 0) to (1, 0)
                // of the 2 x 4 result, the top-right corner: a quarter turn clockwise.
                ux = h - 1 - y;
                uy = x;
                break;
            case 7:
                ux = h - 1 - y;
                uy = w - 1 - x;
                break;
            case 8:
                ux = y;
                uy = w - 1 - x;
                break;
            default:
                break;
            }
            // Each pixel is 3 bytes in both rasters.
            std::memcpy(upright.Row(uy) + 3 * ux, source + 3 * x, 3);
        }
    }
    return upright;
}

} // namespace picturon
