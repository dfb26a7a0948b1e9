// The camera's line of a photo: what it says, and what it never says.
#include "PhotoDetails.h"

#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

using namespace picturon;

namespace {

// A JPEG carrying an EXIF block made by libexif from the entries added.
class ExifPhoto {
public:
    ExifPhoto() : Data_(exif_data_new()) {
        exif_data_set_byte_order(Data_, EXIF_BYTE_ORDER_INTEL);
        exif_data_unset_option(Data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    }
    ~ExifPhoto() { exif_data_unref(Data_); }
    ExifPhoto(const ExifPhoto&) = delete;
    ExifPhoto& operator=(const ExifPhoto&) = delete;

    void Text(ExifIfd ifd, int tag, const std::string& text) {
        Add(ifd, tag, EXIF_FORMAT_ASCII, text.size() + 1, text.c_str());
    }
    void Rational(ExifIfd ifd, int tag, ExifLong numerator, ExifLong denominator) {
        unsigned char bytes[8];
        exif_set_rational(bytes, EXIF_BYTE_ORDER_INTEL, {numerator, denominator});
        Add(ifd, tag, EXIF_FORMAT_RATIONAL, 1, bytes, 8);
    }
    void Short(ExifIfd ifd, int tag, ExifShort value) {
        unsigned char bytes[2];
        exif_set_short(bytes, EXIF_BYTE_ORDER_INTEL, value);
        Add(ifd, tag, EXIF_FORMAT_SHORT, 1, bytes, 2);
    }

    // With a comment before the block, as some programs write them.
    std::string Jpeg(bool commentFirst = false) const {
        unsigned char* block = nullptr;
        unsigned int size = 0;
        exif_data_save_data(Data_, &block, &size);
        const std::string payload(reinterpret_cast<const char*>(block), size);
        std::free(block);
        const std::size_t length = payload.size() + 2;
        const std::string jpeg = EncodeJpeg(fixtures::Pattern(32, 24), 90);
        const std::string comment = commentFirst ? std::string("\xFF\xFE\0\6LGPL", 8) : "";
        return jpeg.substr(0, 2) + comment + "\xFF\xE1" + static_cast<char>(length >> 8) +
               static_cast<char>(length & 0xFF) + payload + jpeg.substr(2);
    }

private:
    void Add(ExifIfd ifd, int tag, ExifFormat format, unsigned long components, const void* data,
             std::size_t size = 0) {
        if (size == 0)
            size = components;
        ExifEntry* entry = exif_entry_new();
        entry->tag = static_cast<ExifTag>(tag);
        entry->format = format;
        entry->components = components;
        entry->size = static_cast<unsigned int>(size);
        entry->data = static_cast<unsigned char*>(std::malloc(size));
        std::memcpy(entry->data, data, size);
        exif_content_add_entry(Data_->ifd[ifd], entry);
        exif_entry_unref(entry);
    }

    ExifData* Data_;
};

} // namespace

TEST(PhotoDetailsTest, TheCameraLineLeavesOutPositionAndSerialNumbers) {
    ExifPhoto photo;
    photo.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "NIKON CORPORATION");
    photo.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "D750");
    photo.Text(EXIF_IFD_0, EXIF_TAG_ARTIST, "Ann Example");
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, "50mm f/1.8");
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 50, 1);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 250);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 56, 10);
    photo.Short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 400);
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 10:20:30");
    photo.Text(EXIF_IFD_EXIF, 0xA431, "SERIAL123"); // the body's serial number
    photo.Text(EXIF_IFD_EXIF, 0xA435, "LENS456");   // the lens's
    photo.Rational(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, 52, 1);
    photo.Text(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF, "N");

    const std::string line = "NIKON CORPORATION D750 · 50mm f/1.8 · 50 mm · 1/250 s · f/5.6 · "
                             "ISO 400 · 2024-05-01";
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg()), line);
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg(true)), line);
}

TEST(PhotoDetailsTest, WhatIsMissingOrOddIsLeftOut) {
    EXPECT_EQ(PhotoDetailsLine(EncodeJpeg(fixtures::Pattern(8, 8), 90)), ""); // no EXIF
    EXPECT_EQ(PhotoDetailsLine("not a picture"), "");

    ExifPhoto photo;
    photo.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Canon");
    photo.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS 80D");
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 2, 1);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 8, 0); // undefined
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "0000:00:00 00:00:00");
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg()), "Canon EOS 80D · 2.0 s");
}
