/*
 * Builds EXIF data through libexif for tests and splices it into a JPEG as an APP1 segment. A
 * photo is set up with a byte order, entries are added through Text, Rational or Short, each of
 * which encodes its value and hands it to Add, and then Jpeg or Into saves the whole EXIF data and
 * inserts it right after the JPEG's start marker. The object owns one reference to the ExifData
 * and cannot be copied, so the destructor releases it once.
 */
#pragma once

#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <string>

// A JPEG carrying an EXIF block made by libexif from the entries added.
class ExifPhoto {
public:
    explicit ExifPhoto(ExifByteOrder order = EXIF_BYTE_ORDER_INTEL) : Data_(exif_data_new()) {
        exif_data_set_byte_order(Data_, order);
        // Unsetting this option stops libexif from adding or changing entries to fit the
        // specification, so the saved block holds what the test added.
        exif_data_unset_option(Data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    }
    ~ExifPhoto() { exif_data_unref(Data_); }
    ExifPhoto(const ExifPhoto&) = delete;
    ExifPhoto& operator=(const ExifPhoto&) = delete;

    void Text(ExifIfd ifd, int tag, const std::string& text) {
        // The count includes the terminating NUL, and with no size given Add copies that many
        // bytes from c_str, NUL included.
        Add(ifd, tag, EXIF_FORMAT_ASCII, text.size() + 1, text.c_str());
    }
    void Rational(ExifIfd ifd, int tag, ExifLong numerator, ExifLong denominator) {
        unsigned char bytes[8];
        // Written in the data's own byte order, so the value reads back correctly for either
        // order.
        exif_set_rational(bytes, exif_data_get_byte_order(Data_), {numerator, denominator});
        Add(ifd, tag, EXIF_FORMAT_RATIONAL, 1, bytes, 8);
    }
    void Short(ExifIfd ifd, int tag, ExifShort value) {
        unsigned char bytes[2];
        exif_set_short(bytes, exif_data_get_byte_order(Data_), value);
        Add(ifd, tag, EXIF_FORMAT_SHORT, 1, bytes, 2);
    }

    // With a comment before the block, as some programs write them.
    std::string Jpeg(bool commentFirst = false) const {
        return Into(picturon::EncodeJpeg(fixtures::Pattern(32, 24), 90), commentFirst);
    }

    // The block put into the JPEG after its start marker.
    std::string Into(const std::string& jpeg, bool commentFirst = false) const {
        unsigned char* block = nullptr;
        unsigned int size = 0;
        exif_data_save_data(Data_, &block, &size);
        const std::string payload(reinterpret_cast<const char*>(block), size);
        // exif_data_save_data allocates the block, which is freed here once copied.
        std::free(block);
        // A JPEG segment length counts its own two bytes and is stored big-endian, so it must stay
        // below 65536.
        const std::size_t length = payload.size() + 2;
        // A comment segment of length 6: two length bytes plus four characters.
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
        // The IFD keeps its own reference once the entry is added, so dropping this one leaves the
        // entry owned by the data.
        exif_entry_unref(entry);
    }

    ExifData* Data_;
};
