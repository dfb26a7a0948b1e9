#pragma once

#include "Bitmap.h"

#include <cstddef>
#include <string>

// Colour profiles made with lcms2 as phones and cameras embed them, and the means to
// judge colours converted from them.
namespace fixtures {

std::string DisplayP3Profile(); // wide gamut, sRGB's tone curve
std::string AdobeRgbProfile();  // wide gamut, a plain gamma
std::string SrgbProfile();      // lcms2's own
// sRGB as many cameras write it: a table of 1024 points instead of the formula.
std::string TabulatedSrgbProfile();
std::string GrayProfile();

// The JPEG with the profile in APP2 markers after its start, in pieces of at most
// pieceSize bytes; reversed puts the pieces in the file last first.
std::string WithJpegProfile(const std::string& jpeg, const std::string& profile,
                            std::size_t pieceSize = 65519, bool reversed = false);
// The PNG with the profile in an iCCP chunk after its header, compressed as given
// (zlib's, when empty) and the chunk's checksum made to fit unless told otherwise.
std::string WithPngProfile(const std::string& png, const std::string& profile,
                           const std::string& compressed = "", bool rightChecksum = true);

// The 24-bit picture's colours taken from profile into sRGB by lcms2 without its
// 8-bit shortcuts, colorimetric (which for the matrix profiles above is every intent).
picturon::Bitmap ReferenceToSrgb(const picturon::Bitmap& bgr, const std::string& profile);

// CIEDE2000 colour differences between two sRGB pictures of one size.
struct ColorDistance {
    double Mean = 0, Max = 0;
};
ColorDistance DeltaE(const picturon::Bitmap& a, const picturon::Bitmap& b);

} // namespace fixtures
