/*
 * Makes ICC profiles in memory with lcms2 and embeds them in JPEG, as APP2 markers, or in PNG, as
 * an iCCP chunk, so tests can publish pictures that carry a profile. ReferenceToSrgb converts BGR
 * pixels from such a profile to sRGB, giving the pictures publishing should produce. DeltaE
 * measures how far two pictures are apart in CIEDE2000, after converting both from sRGB to Lab
 * floats. RgbProfile and Saved serialize each built profile and close its handle, so callers get
 * plain bytes.
 */
#include "ColorFixtures.h"

#include <algorithm>
#include <lcms2.h>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace fixtures {

using picturon::Bitmap;

namespace {

// Lets unique_ptr close lcms2 profile handles on every path, including a throw.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct CurveFreer {
    void operator()(cmsToneCurve* curve) const { cmsFreeToneCurve(curve); }
};
using Curve = std::unique_ptr<cmsToneCurve, CurveFreer>;

// D65 is the white point of every RGB profile built here.
constexpr cmsCIExyY D65{0.3127, 0.3290, 1.0};

// Saved closes the profile once it is serialized. The first call, with no buffer, only asks for
// the size.
std::string Saved(cmsHPROFILE profile) {
    if (!profile)
        throw std::runtime_error("lcms2 made no profile");
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::string bytes(size, '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        throw std::runtime_error("lcms2 could not save a profile");
    cmsCloseProfile(profile);
    return bytes;
}

Curve SrgbCurve() {
    // These are lcms2 parametric curve type 4: (aX + b)^g for X at least d, otherwise cX. With g
    // 2.4, a 1/1.055, b 0.055/1.055, c 1/12.92 and d 0.04045 this is the sRGB curve.
    const cmsFloat64Number parameters[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, parameters));
}

std::string RgbProfile(const cmsCIExyYTRIPLE& primaries, cmsToneCurve* curve) {
    cmsToneCurve* curves[3] = {curve, curve, curve};
    return Saved(cmsCreateRGBProfile(&D65, &primaries, curves));
}

constexpr cmsCIExyYTRIPLE SrgbPrimaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};

// The value is written most significant byte first: 0x0000010A becomes 00 00 01 0A.
std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// There is no bounds check, so callers must make sure at + 4 is at most the size.
std::uint32_t ReadBigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Returns L, a and b as floats, three per pixel, row after row. Optimization is turned off so the
// transform computes each pixel directly.
std::vector<float> Lab(const Bitmap& picture) {
    const Profile srgb(cmsCreate_sRGBProfile());
    const Profile lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM transform = cmsCreateTransform(srgb.get(), TYPE_BGR_8, lab.get(), TYPE_Lab_FLT,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    std::vector<float> values(static_cast<std::size_t>(picture.Width()) * picture.Height() * 3);
    for (int y = 0; y < picture.Height(); ++y)
        cmsDoTransform(transform, picture.Row(y),
                       values.data() + static_cast<std::size_t>(y) * picture.Width() * 3,
                       static_cast<cmsUInt32Number>(picture.Width()));
    cmsDeleteTransform(transform);
    return values;
}

} // namespace

std::string DisplayP3Profile() {
    return RgbProfile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, SrgbCurve().get());
}

std::string AdobeRgbProfile() {
    // This is gamma 563/256, that is 2.19921875.
    const Curve gamma(cmsBuildGamma(nullptr, 563.0 / 256));
    return RgbProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, gamma.get());
}

std::string SrgbProfile() {
    return Saved(cmsCreate_sRGBProfile());
}

// The sRGB curve is sampled into 1024 entries, so the profile stores a table rather than a
// formula, with the same primaries.
std::string TabulatedSrgbProfile() {
    const Curve formula = SrgbCurve();
    std::vector<cmsFloat32Number> table(1024);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = cmsEvalToneCurveFloat(formula.get(), static_cast<float>(i) / 1023);
    const Curve tabulated(cmsBuildTabulatedToneCurveFloat(
        nullptr, static_cast<cmsUInt32Number>(table.size()), table.data()));
    return RgbProfile(SrgbPrimaries, tabulated.get());
}

std::string GrayProfile() {
    // A gray profile with gamma 1.8 and a D50 white point.
    const Curve gamma(cmsBuildGamma(nullptr, 1.8));
    return Saved(cmsCreateGrayProfile(cmsD50_xyY(), gamma.get()));
}

std::string WithJpegProfile(const std::string& jpeg, const std::string& profile,
                            std::size_t pieceSize, bool reversed) {
    // The profile is split into pieces of pieceSize. For example, 3000 bytes with pieceSize 1000
    // give markers 1, 2 and 3 of 3. The sequence number and count are single bytes, so there can
    // be at most 255 pieces.
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < profile.size(); at += pieceSize)
        pieces.push_back(profile.substr(at, pieceSize));
    std::vector<std::string> markers;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string body = std::string("ICC_PROFILE\0", 12) + static_cast<char>(i + 1) +
                                 static_cast<char>(pieces.size()) + pieces[i];
        // The length counts itself (2 bytes) and the body: 12 bytes of name, 2 of numbering, then
        // the piece. It does not count the FF E2 marker.
        const std::size_t length = body.size() + 2;
        markers.push_back(std::string("\xFF\xE2") + static_cast<char>(length >> 8) +
                          static_cast<char>(length & 0xFF) + body);
    }
    // Reversing the markers puts the pieces out of order, so a reader must reassemble them by
    // sequence number.
    if (reversed)
        std::reverse(markers.begin(), markers.end());
    // The markers go straight after the first two bytes, the JPEG start marker.
    std::string out = jpeg.substr(0, 2);
    for (const auto& marker : markers)
        out += marker;
    return out + jpeg.substr(2);
}

std::string WithPngProfile(const std::string& png, const std::string& profile,
                           const std::string& compressed, bool rightChecksum) {
    std::string packed = compressed;
    // An empty compressed argument means the profile is deflated here with zlib. Otherwise the
    // given bytes are used as they are.
    if (packed.empty()) {
        uLongf size = compressBound(static_cast<uLong>(profile.size()));
        packed.resize(size);
        compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(profile.data()),
                 static_cast<uLong>(profile.size()));
        packed.resize(size);
    }
    // The chunk data is the profile name, its NUL terminator, compression method 0, then the
    // compressed profile.
    const std::string typeAndData = "iCCP" + std::string("Embedded\0\0", 10) + packed;
    // The CRC covers the type and data but not the length. Flipping its lowest bit gives a
    // checksum that is certain to be wrong.
    std::uint32_t checksum =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                         static_cast<uInt>(typeAndData.size())));
    if (!rightChecksum)
        checksum ^= 1;
    // The length excludes the 4 type bytes.
    const std::string chunk = BigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) +
                              typeAndData + BigEndian(checksum);
    // The colour chunks libpng writes would contradict the profile: they are left out.
    std::string out = png.substr(0, 8);
    // Chunks are walked from after the 8-byte signature, each taking 12 + length bytes. The iCCP
    // chunk goes right after IHDR, and trailing bytes too few for a chunk are dropped.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = ReadBigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type != "sRGB" && type != "gAMA" && type != "cHRM")
            out += png.substr(at, 12 + length);
        if (type == "IHDR")
            out += chunk;
        at += 12 + length;
    }
    return out;
}

Bitmap ReferenceToSrgb(const Bitmap& bgr, const std::string& profile) {
    const Profile from(
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    const Profile srgb(cmsCreate_sRGBProfile());
    cmsHTRANSFORM transform =
        cmsCreateTransform(from.get(), TYPE_BGR_8, srgb.get(), TYPE_BGR_8,
                           INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    // Throws when lcms2 cannot build a transform from the given bytes, for example when the
    // profile is unreadable.
    if (!transform)
        throw std::runtime_error("lcms2 cannot convert from the profile");
    Bitmap converted(bgr.Width(), bgr.Height());
    for (int y = 0; y < bgr.Height(); ++y)
        cmsDoTransform(transform, bgr.Row(y), converted.Row(y),
                       static_cast<cmsUInt32Number>(bgr.Width()));
    cmsDeleteTransform(transform);
    return converted;
}

ColorDistance DeltaE(const Bitmap& a, const Bitmap& b) {
    // Empty pictures are refused as well, since the mean below would divide by zero.
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Empty())
        throw std::runtime_error("the pictures differ in size");
    const std::vector<float> first = Lab(a), second = Lab(b);
    ColorDistance distance;
    for (std::size_t i = 0; i < first.size(); i += 3) {
        const cmsCIELab p{first[i], first[i + 1], first[i + 2]};
        const cmsCIELab q{second[i], second[i + 1], second[i + 2]};
        // All three weights are 1.
        const double d = cmsCIE2000DeltaE(&p, &q, 1, 1, 1);
        distance.Mean += d;
        distance.Max = std::max(distance.Max, d);
    }
    // Dividing by the pixel count, a third of the Lab values, turns the sum into the mean.
    distance.Mean /= static_cast<double>(first.size() / 3);
    return distance;
}

} // namespace fixtures
