#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// Overwrites bytes in the middle of a file with random ones, in place, as a failing disk
// or a stray write leaves it.
inline void DamageMiddle(const std::filesystem::path& file, std::size_t bytes = 8192,
                         unsigned seed = 1) {
    std::mt19937 random(seed);
    std::string noise(bytes, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
    stream.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
    stream.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}
