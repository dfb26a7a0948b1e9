#pragma once

// Phone photos for the tests: HEIC and AVIF files made by Debian's heif-enc from a
// shared photo (or, where the photo set is absent, a smooth picture of the same kind).
#include "AreaAverage.h"
#include "Bitmap.h"
#include "Fit.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fixtures {

inline bool HeifEncAvailable() {
    return std::system("command -v heif-enc > /dev/null 2>&1") == 0;
}

// A landscape picture of about width pixels across with photo content.
inline picturon::Bitmap PhonePhotoContent(int width) {
    namespace fs = std::filesystem;
    fs::path folder = PICTURON_TEST_PHOTOS;
    if (const char* set = std::getenv("PICTURON_PHOTOS"))
        folder = set;
    const fs::path photo = folder / "lomiri16-Bridge_by_Sander_Klootwijk.jpg";
    std::error_code error;
    if (fs::is_regular_file(photo, error)) {
        const picturon::Bitmap full = picturon::DecodeJpeg(ReadBytes(photo.string()), 4);
        const picturon::Size size =
            picturon::FitSize(full.Width(), full.Height(), static_cast<unsigned>(width),
                              static_cast<unsigned>(width));
        return picturon::ShrinkAreaAverage(full, size.Width, size.Height);
    }
    picturon::Bitmap smooth(width, width * 2 / 3);
    for (int y = 0; y < smooth.Height(); ++y)
        for (int x = 0; x < smooth.Width(); ++x) {
            std::uint8_t* pixel = smooth.Row(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(255 * x / width);
            pixel[1] = static_cast<std::uint8_t>(128 + 100 * ((x / 40 + y / 40) % 2));
            pixel[2] = static_cast<std::uint8_t>(255 * y / smooth.Height());
        }
    return smooth;
}

// The JPEG encoded by heif-enc into output (".heic" or ".avif" chooses the codec);
// false when heif-enc failed.
inline bool HeifEnc(const std::filesystem::path& jpeg, const std::filesystem::path& output) {
    const std::string command =
        "heif-enc -q 90 -o '" + output.string() + "' '" + jpeg.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace fixtures
