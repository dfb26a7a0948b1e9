#pragma once

#include "Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

// Small picture files made in memory, so every test shows the file it reads.
namespace fixtures {

// A 24-bit picture whose every pixel has its own colour: R = 7x + 3y, G = 5y + x, B = x * y.
picturon::Bitmap Pattern(int width, int height);
picturon::Rgb PatternColor(int x, int y);

std::string PngFile(const picturon::Bitmap& bgra32);
// The 24-bit picture as an opaque PNG file.
std::string OpaquePngFile(const picturon::Bitmap& bgr24);
// A pattern picture written as a PNG file for ".png", else as a JPEG of quality 90.
void WritePhoto(const std::string& file, int width, int height);
std::string ProgressiveJpeg(const picturon::Bitmap& bitmap, int quality);
// The JPEG with an EXIF block holding the orientation inserted after its start marker.
std::string WithExifOrientation(const std::string& jpeg, int orientation);
// How far apart two pictures' colours are on average (0 to 255); 255 for different sizes.
double MeanDifference(const picturon::Bitmap& a, const picturon::Bitmap& b);

struct GifContent {
    int Width = 0, Height = 0;
    std::vector<picturon::Rgb> Colors = {};
    std::vector<std::uint8_t> Indexes = {}; // row by row
    int Transparent = -1;
    bool Interlaced = false;
};
std::string GifFile(const GifContent& content);

struct BmpContent {
    int Width = 0, Height = 0, Bits = 24;
    std::uint32_t Compression = 0;
    std::vector<picturon::Rgb> Palette = {};
    std::vector<std::uint32_t> Masks = {}; // red, green, blue for bit fields
    std::string Pixels = {};               // stored rows, padding included, as the file holds them
    bool TopDown = false;
};
std::string BmpFile(const BmpContent& content);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

} // namespace fixtures
