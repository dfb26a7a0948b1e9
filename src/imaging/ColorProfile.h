#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace picturon {

// Embedded profiles larger than this are treated as damaged: real ones are a few
// kilobytes, table-based ones rarely more than a megabyte.
inline constexpr std::size_t MaxColorProfileBytes = 4u << 20;

// The ICC profile a JPEG carries in its APP2 "ICC_PROFILE" markers, its pieces joined in
// their numbered order. Empty when there is none or the pieces do not make a whole one.
std::string JpegColorProfile(std::string_view jpeg);
// The ICC profile of a PNG's iCCP chunk, inflated. Empty when there is none, or it is
// damaged or too large.
std::string PngColorProfile(std::string_view png);

// Turns 8-bit pixels described by an embedded profile into sRGB, the colours a browser
// assumes for a picture without one.
class SrgbConversion {
public:
    enum class Layout { Bgr, Bgra }; // Bitmap's 24- and 32-bit pixels; alpha is kept

    // None when the pixels may stay as they are: no profile, an sRGB one, a damaged one,
    // or one not of RGB pixels. Conversions are shared, and may be used by many threads.
    static std::shared_ptr<const SrgbConversion> For(std::string_view profile, Layout layout);

    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // Converts count pixels in place.
    void Convert(std::uint8_t* pixels, std::size_t count) const;

private:
    SrgbConversion(void* transform, std::size_t pixelBytes)
        : Transform_(transform), PixelBytes_(pixelBytes) {}

    void* Transform_; // lcms2's transform
    std::size_t PixelBytes_;
};

} // namespace picturon
