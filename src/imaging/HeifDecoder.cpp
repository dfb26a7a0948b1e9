/*
 * Decodes the primary image of a HEIF or AVIF file held in memory into an upright 8-bit Bitmap
 * through libheif, together with its EXIF block and raw colour profile. DecodeHeif drives the
 * whole path: it parses the container, checks the header size against maxPixels, and decodes to
 * interleaved RGB or RGBA. It then checks the decoded size again and copies each row into the
 * raster with red and blue swapped. Every libheif object is held by a unique_ptr with one of the
 * deleters below, so an EImageError thrown by Check at any step releases what was allocated so
 * far.
 */
#include "HeifDecoder.h"

#include "ImageError.h"

#include <cctype>
#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace picturon {

namespace {

// Deleters for libheif's C objects, each calling the matching free or release function when its
// unique_ptr goes out of scope.
struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleFree {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageFree {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// Turns a libheif error into EImageError and returns on success. The library message is kept with
// trailing whitespace trimmed, so it sits flush inside the parentheses. Unsupported file types and
// features get their own wording; every other code is reported as damage.
void Check(const heif_error& error) {
    if (error.code == heif_error_Ok)
        return;
    std::string detail = error.message ? error.message : "";
    while (!detail.empty() && std::isspace(static_cast<unsigned char>(detail.back())))
        detail.pop_back();
    if (error.code == heif_error_Unsupported_filetype ||
        error.code == heif_error_Unsupported_feature)
        throw EImageError("the HEIF or AVIF picture uses what cannot be read here (" + detail +
                          ")");
    throw EImageError("the HEIF or AVIF picture is damaged or incomplete (" + detail + ")");
}

// The first EXIF block in the form a JPEG's APP1 segment carries. HEIF puts the offset of
// the TIFF header in front of it (4 bytes, big-endian); anything unreadable is dropped,
// as the picture itself is fine without it.
std::string ExifOf(heif_image_handle* handle) {
    // Only the first Exif block is used; when there is none the result is empty.
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, "Exif");
    if (count <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", ids.data(), count);
    // The buffer is sized from the block's reported size. Fewer than 4 bytes cannot hold the
    // offset, and a failed read gives up without raising.
    std::string block(heif_image_handle_get_metadata_size(handle, ids[0]), '\0');
    if (block.size() < 4 ||
        heif_image_handle_get_metadata(handle, ids[0], block.data()).code != heif_error_Ok)
        return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(block[i]); };
    // The first shift is done in unsigned long long so a high first byte cannot overflow int. For
    // example, bytes 00 00 00 06 give offset 6, and the TIFF data starts at index 10.
    const unsigned long long offset = (static_cast<unsigned long long>(byte(0)) << 24) |
                                      (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // Written as a subtraction so a huge offset cannot wrap around; block.size() is at least 4
    // here.
    if (offset > block.size() - 4)
        return {};
    const std::string_view tiff = std::string_view(block).substr(4 + offset);
    // The data must begin with a TIFF header in either byte order, or the block is treated as
    // unreadable.
    if (!tiff.starts_with(std::string_view("II*\0", 4)) &&
        !tiff.starts_with(std::string_view("MM\0*", 4)))
        return {};
    return std::string("Exif\0\0", 6) + std::string(tiff);
}

// Returns the raw bytes of an embedded ICC profile, which either of the two accepted profile types
// carries. Other colour information, or none, gives an empty string.
std::string IccProfileOf(heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
        return {};
    std::string profile(heif_image_handle_get_raw_color_profile_size(handle), '\0');
    if (profile.empty() ||
        heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
        return {};
    return profile;
}

} // namespace

HeifPicture DecodeHeif(std::string_view bytes, long long maxPixels) {
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        throw EImageError("there is not enough memory to read the picture");
    Check(heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(),
                                                     nullptr));
    heif_image_handle* primary = nullptr;
    // From here the handle is owned by a unique_ptr declared after context, so it is released
    // before the context it belongs to.
    Check(heif_context_get_primary_image_handle(context.get(), &primary));
    const std::unique_ptr<heif_image_handle, HandleFree> handle(primary);

    // The size after rotation, from the header alone: the limit holds before any pixel
    // is decoded.
    const long long width = heif_image_handle_get_width(primary);
    const long long height = heif_image_handle_get_height(primary);
    if (width <= 0 || height <= 0)
        throw EImageError("the HEIF or AVIF picture is damaged or incomplete (it has no size)");
    // Both factors are long long, so for example 30000 x 30000 = 900000000 is compared without int
    // overflow.
    if (width * height > maxPixels)
        throw EImageError("The picture is too large (" + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels)");

    // With an alpha plane libheif is asked for interleaved RGBA, otherwise RGB, so each pixel is 4
    // or 3 bytes; channels below must match this choice.
    const bool alpha = heif_image_handle_has_alpha_channel(primary) != 0;
    const std::unique_ptr<heif_decoding_options, OptionsFree> options(
        heif_decoding_options_alloc());
    options->ignore_transformations = 0; // rotation, mirroring and crop of the container
    heif_image* decodedImage = nullptr;
    Check(heif_decode_image(primary, &decodedImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                            options.get()));
    const std::unique_ptr<heif_image, ImageFree> image(decodedImage);

    int stride = 0;
    const std::uint8_t* pixels =
        heif_image_get_plane_readonly(decodedImage, heif_channel_interleaved, &stride);
    const int outWidth = heif_image_get_width(decodedImage, heif_channel_interleaved);
    const int outHeight = heif_image_get_height(decodedImage, heif_channel_interleaved);
    // The decoded size can differ from the header's because crop and rotation are applied, and the
    // raster is allocated from it, so the limit is checked again. The copy loop reads one byte per
    // channel, hence the 8-bit requirement.
    if (!pixels || outWidth <= 0 || outHeight <= 0 ||
        static_cast<long long>(outWidth) * outHeight > maxPixels ||
        heif_image_get_bits_per_pixel_range(decodedImage, heif_channel_interleaved) != 8)
        throw EImageError("the HEIF or AVIF picture is damaged or incomplete (no picture data)");

    HeifPicture picture;
    const int channels = alpha ? 4 : 3;
    picture.Raster =
        Bitmap(outWidth, outHeight, alpha ? PixelFormat::pf32bit : PixelFormat::pf24bit);
    picture.Raster.HasAlpha = alpha;
    for (int y = 0; y < outHeight; ++y) {
        // Rows are addressed by stride, which may be wider than outWidth * channels.
        const std::uint8_t* from = pixels + static_cast<std::size_t>(stride) * y;
        std::uint8_t* to = picture.Raster.Row(y);
        for (int x = 0; x < outWidth; ++x, from += channels, to += channels) {
            // libheif gives R, G, B order while the raster stores blue first, so bytes 0 and 2
            // trade places.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (alpha)
                to[3] = from[3];
        }
    }
    picture.Exif = ExifOf(primary);
    picture.IccProfile = IccProfileOf(primary);
    return picture;
}

} // namespace picturon
