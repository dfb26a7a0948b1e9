#pragma once

// What the publishing benchmarks share: reading a photo, a stopwatch, and photo content
// of an output's size for encoding.
#include "Bitmap.h"
#include "Fit.h"
#include "JpegCodec.h"
#include "JpegImage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The set's photos (.jpg) in folder, sorted; the program ends with a message when there
// are none.
inline std::vector<std::filesystem::path> PhotosIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> photos;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path());
    std::sort(photos.begin(), photos.end());
    if (photos.empty()) {
        std::fprintf(stderr, "no photos in %s\n", folder.c_str());
        std::exit(1);
    }
    return photos;
}

inline double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The top left part of a picture: photo content of an output's size, made without
// resampling, so only the encoding is measured.
inline picturon::Bitmap Corner(const picturon::Bitmap& picture, picturon::Size size) {
    size.Width = std::min(size.Width, picture.Width());
    size.Height = std::min(size.Height, picture.Height());
    picturon::Bitmap part(size.Width, size.Height);
    for (int y = 0; y < size.Height; ++y)
        std::copy_n(picture.Row(y), static_cast<std::size_t>(size.Width) * 3, part.Row(y));
    return part;
}

// What libjpeg-turbo alone does for one published picture: the decode at the best DCT
// scale for 800 x 600 and the encodes of the three outputs' sizes at quality 80.
inline void PublishFloorWork(const std::string& photo) {
    using namespace picturon;
    const JpegHeader header = ReadJpegHeader(photo);
    const Size big = FitSize(header.Width, header.Height, 800, 600);
    const Size small = FitSize(big.Width, big.Height, 400, 300);
    const Bitmap decoded = DecodeJpeg(
        photo, CoveringScaleDenominator(header.Width, header.Height, big.Width, big.Height));
    for (const Size& size : {big, small, Size{48, 48}})
        EncodeJpeg(Corner(decoded, size), 80);
}

} // namespace bench
