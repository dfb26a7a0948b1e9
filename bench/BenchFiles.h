#pragma once

// What the publishing benchmarks share: reading a photo, a stopwatch, and photo content
// of an output's size for encoding.
#include "Bitmap.h"
#include "Fit.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

} // namespace bench
