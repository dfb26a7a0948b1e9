/*
 * Builds a one-line camera summary from a JPEG's EXIF block with libexif. The block is found,
 * loaded without libexif's strict mode, and read through a small reader that returns empty text or
 * zero for anything absent or of the wrong format. The line builder treats those empty and zero
 * results as "leave out", keeps only the parts that have a value, and joins them in a fixed order
 * with " · ".
 */
#include "PhotoDetails.h"

#include "ExifBlock.h"

#include <cmath>
#include <cstdio>
#include <libexif/exif-data.h>
#include <memory>
#include <vector>

namespace picturon {

namespace {

// Deleter for the unique_ptr, so the libexif data is released on every return path.
struct ExifReleaser {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Reads entries of one loaded block, decoding numbers in the block's byte order, which is taken
// once when the reader is made.
class Details {
public:
    explicit Details(ExifData* data) : Data_(data), Order_(exif_data_get_byte_order(data)) {}

    // An ASCII value without its padding; empty when absent or not text.
    std::string Text(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry* entry = Entry(ifd, tag);
        if (!entry || entry->format != EXIF_FORMAT_ASCII)
            return {};
        std::string text(reinterpret_cast<const char*>(entry->data), entry->size);
        // The size counts the terminating NUL, and anything past the first NUL is dropped.
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        // Trailing blanks pad fixed-width fields, as in "Canon   ".
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        for (char& c : text) // control characters would only garble the line
            if (static_cast<unsigned char>(c) < 0x20)
                c = ' ';
        return text;
    }

    // A rational value; 0 when absent, not a rational or undefined.
    double Rational(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry* entry = Entry(ifd, tag);
        if (!entry || entry->format != EXIF_FORMAT_RATIONAL || entry->components < 1 ||
            entry->size < 8)
            return 0;
        const ExifRational r = exif_get_rational(entry->data, Order_);
        // A zero denominator gives 0, which callers take as absent. For example, 1/250 gives
        // 0.004.
        return r.denominator == 0 ? 0 : static_cast<double>(r.numerator) / r.denominator;
    }

    // The first value of a SHORT or LONG entry; 0 when absent.
    unsigned Whole(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry* entry = Entry(ifd, tag);
        if (!entry || entry->components < 1)
            return 0;
        if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2)
            return exif_get_short(entry->data, Order_);
        if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4)
            return exif_get_long(entry->data, Order_);
        return 0;
    }

private:
    const ExifEntry* Entry(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry* entry = exif_content_get_entry(Data_->ifd[ifd], tag);
        // An entry without data counts as absent, so no getter reads through a null pointer.
        return entry && entry->data ? entry : nullptr;
    }

    ExifData* Data_;
    ExifByteOrder Order_;
};

// Output longer than the 32-byte buffer is cut short by snprintf.
std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string PhotoDetailsLine(std::string_view bytes) {
    std::unique_ptr<ExifData, ExifReleaser> data(exif_data_new());
    if (!data)
        return {};
    // As recorded: libexif's strict mode would add missing entries with made-up values
    // (a date of today).
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    const std::string_view block = ExifBlock(bytes);
    if (block.empty())
        return {};
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.data()),
                        static_cast<unsigned>(block.size()));
    const Details d(data.get());
    std::vector<std::string> parts;
    const auto add = [&parts](std::string part) {
        if (!part.empty())
            parts.push_back(std::move(part));
    };

    const std::string make = d.Text(EXIF_IFD_0, EXIF_TAG_MAKE);
    std::string model = d.Text(EXIF_IFD_0, EXIF_TAG_MODEL);
    // Most models repeat the maker ("Canon EOS 80D"); others do not ("NIKON" + "D750").
    if (!make.empty() && model.rfind(make.substr(0, make.find(' ')), 0) != 0)
        model = model.empty() ? make : make + " " + model;
    add(model);
    add(d.Text(EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL));
    if (const double focal = d.Rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH); focal > 0)
        add(Format(focal == std::floor(focal) ? "%.0f mm" : "%.1f mm", focal));
    if (const double time = d.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME); time > 0)
        add(time < 0.5 ? Format("1/%.0f s", 1 / time) : Format("%.1f s", time));
    if (const double f = d.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER); f > 0)
        add(Format("f/%.1f", f));
    if (const unsigned iso = d.Whole(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS); iso > 0)
        add("ISO " + std::to_string(iso));
    // "2024:05:01 10:20:30": the day, as 2024-05-01.
    if (std::string taken = d.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
        taken.size() >= 10 && taken[4] == ':' && taken[7] == ':' && taken.rfind("0000", 0) != 0) {
        taken = taken.substr(0, 10);
        taken[4] = taken[7] = '-';
        add(taken);
    }
    std::string line;
    for (const std::string& part : parts)
        line += (line.empty() ? "" : " · ") + part;
    return line;
}

} // namespace picturon
