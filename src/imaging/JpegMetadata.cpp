/*
 * Prepares metadata for a JPEG made from an upright decoded picture and splices it into the file.
 * ExifForUprightPicture uses libexif to strip GPS, thumbnail and maker note data and to reset the
 * orientation to 1. JpegWithMetadata then inserts that EXIF block as an APP1 segment and an ICC
 * profile as APP2 segments. They go right after the start marker, or after a leading APP0 segment.
 */
#include "JpegMetadata.h"

#include "ImageError.h"

#include <algorithm>
#include <cstdlib>
#include <libexif/exif-data.h>
#include <memory>

namespace picturon {

namespace {

struct ExifFree {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Removing the first entry each time works because removal shifts the rest down; a null directory
// is passed over.
void EmptyDirectory(ExifContent* directory) {
    while (directory && directory->count > 0)
        exif_content_remove_entry(directory, directory->entries[0]);
}

std::string Segment(char marker, std::string_view payload) {
    // The length field counts its own two bytes and is big-endian; for example, a 100-byte payload
    // gets 0x00 0x66 (102).
    const std::size_t length = payload.size() + 2;
    std::string segment{'\xFF', marker, static_cast<char>(length >> 8),
                        static_cast<char>(length & 0xFF)};
    return segment.append(payload);
}

// A segment's 16-bit length includes its own two bytes.
constexpr std::size_t MaxSegmentPayload = 65535 - 2;

} // namespace

std::string ExifForUprightPicture(std::string_view exif) {
    const std::unique_ptr<ExifData, ExifFree> data(exif_data_new());
    if (!data)
        return {};
    // Taken as it is: libexif would otherwise add entries the file never had.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(exif.data()),
                        static_cast<unsigned int>(exif.size()));
    // No entries in either main directory means the block was empty or unreadable, and no EXIF is
    // written.
    if (data->ifd[EXIF_IFD_0]->count == 0 && data->ifd[EXIF_IFD_EXIF]->count == 0)
        return {};

    EmptyDirectory(data->ifd[EXIF_IFD_GPS]);
    // IFD1 describes the thumbnail, which no longer matches the picture.
    EmptyDirectory(data->ifd[EXIF_IFD_1]);
    std::free(data->data); // the thumbnail; libexif's default allocator is malloc
    data->data = nullptr;
    data->size = 0;
    if (ExifEntry* notes = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_MAKER_NOTE))
        exif_content_remove_entry(data->ifd[EXIF_IFD_EXIF], notes);
    if (ExifEntry* orientation =
            exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        // The pixels are upright now, so a SHORT orientation is set to 1; an entry of any other
        // form is dropped.
        if (orientation->format == EXIF_FORMAT_SHORT && orientation->size >= 2)
            exif_set_short(orientation->data, exif_data_get_byte_order(data.get()), 1);
        else
            exif_content_remove_entry(data->ifd[EXIF_IFD_0], orientation);
    }

    unsigned char* saved = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data.get(), &saved, &size);
    // Frees the saved buffer on every return path below.
    const std::unique_ptr<unsigned char, decltype(&std::free)> owner(saved, &std::free);
    if (!saved || size == 0)
        return {};
    return std::string(reinterpret_cast<const char*>(saved), size);
}

std::string JpegWithMetadata(std::string_view jpeg, std::string_view exif,
                             std::string_view iccProfile) {
    if (!jpeg.starts_with("\xFF\xD8"))
        throw EImageError("the picture is not a JPEG");
    std::size_t at = 2;
    // A leading APP0 segment stays first: the insertion point moves past its marker and length.
    // For example, length 16 gives at = 20.
    if (jpeg.size() >= 6 && jpeg.substr(2, 2) == "\xFF\xE0")
        at +=
            2 + ((static_cast<unsigned char>(jpeg[4]) << 8) | static_cast<unsigned char>(jpeg[5]));
    // Clamped so a length running past the data cannot make substr throw.
    at = std::min(at, jpeg.size());

    std::string segments;
    // An EXIF block too large for one segment is left out.
    if (!exif.empty() && exif.size() <= MaxSegmentPayload)
        segments += Segment('\xE1', exif);
    // A profile larger than a segment is split, numbered from 1, at most 255 parts.
    constexpr std::string_view iccName("ICC_PROFILE\0", 12);
    // Each part carries the 12-byte name and 2 numbering bytes, leaving 65519 bytes of profile.
    // For example, 100000 bytes make 2 parts, and an empty profile makes none.
    constexpr std::size_t chunk = MaxSegmentPayload - iccName.size() - 2;
    const std::size_t parts = (iccProfile.size() + chunk - 1) / chunk;
    if (parts <= 255)
        for (std::size_t part = 0; part < parts; ++part) {
            std::string payload(iccName);
            payload += static_cast<char>(part + 1);
            payload += static_cast<char>(parts);
            payload.append(iccProfile.substr(part * chunk, chunk));
            segments += Segment('\xE2', payload);
        }

    std::string result;
    result.reserve(jpeg.size() + segments.size());
    return result.append(jpeg.substr(0, at)).append(segments).append(jpeg.substr(at));
}

} // namespace picturon
