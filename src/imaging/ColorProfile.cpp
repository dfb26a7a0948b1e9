#include "ColorProfile.h"

#include "JpegSegments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <lcms2.h>
#include <lcms2_plugin.h>
#include <list>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <zlib.h>

namespace picturon {

namespace {

// A damaged profile can declare tables of any size: no block larger than this is given
// to lcms2, so such a profile fails instead of taking the machine's memory.
constexpr cmsUInt32Number MaxLcmsBlock = 64u << 20;

void* CappedMalloc(cmsContext, cmsUInt32Number size) {
    return size > MaxLcmsBlock ? nullptr : std::malloc(size);
}
void CappedFree(cmsContext, void* block) {
    std::free(block);
}
void* CappedRealloc(cmsContext, void* block, cmsUInt32Number size) {
    return size > MaxLcmsBlock ? nullptr : std::realloc(block, size);
}

// One context for the whole program, never freed, so the conversions kept may be
// deleted at exit in any order.
cmsContext Context() {
    static cmsPluginMemHandler memory = {
        {cmsPluginMagicNumber, 2000, cmsPluginMemHandlerSig, nullptr},
        CappedMalloc,
        CappedFree,
        CappedRealloc,
        nullptr,
        nullptr,
        nullptr};
    static const cmsContext context = cmsCreateContext(&memory, nullptr);
    return context;
}

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Whether the profile describes the same colours as sRGB: the same primaries and tone
// curves within what 8-bit pixels can show. Cameras and phones write many variants of
// it, none byte for byte lcms2's own.
bool IsSrgb(cmsHPROFILE profile, cmsHPROFILE srgb) {
    if (!cmsIsMatrixShaper(profile))
        return false;
    for (const cmsTagSignature tag :
         {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
        const auto* ours = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb, tag));
        if (!ours || !theirs || std::abs(ours->X - theirs->X) > 0.002 ||
            std::abs(ours->Y - theirs->Y) > 0.002 || std::abs(ours->Z - theirs->Z) > 0.002)
            return false;
    }
    for (const cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
        const auto* ours = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tag));
        const auto* theirs = static_cast<const cmsToneCurve*>(cmsReadTag(srgb, tag));
        if (!ours || !theirs)
            return false;
        for (int step = 0; step <= 32; ++step) {
            const float level = static_cast<float>(step) / 32;
            if (std::abs(cmsEvalToneCurveFloat(ours, level) -
                         cmsEvalToneCurveFloat(theirs, level)) > 0.001f)
                return false;
        }
    }
    return true;
}

void* MakeTransform(std::string_view bytes, SrgbConversion::Layout layout) {
    if (bytes.empty() || bytes.size() > MaxColorProfileBytes)
        return nullptr;
    const cmsContext context = Context();
    if (!context)
        return nullptr;
    const Profile profile(cmsOpenProfileFromMemTHR(context, bytes.data(),
                                                   static_cast<cmsUInt32Number>(bytes.size())));
    const Profile srgb(cmsCreate_sRGBProfileTHR(context));
    if (!profile || !srgb || cmsGetColorSpace(profile.get()) != cmsSigRgbData ||
        IsSrgb(profile.get(), srgb.get()))
        return nullptr;
    const bool alpha = layout == SrgbConversion::Layout::Bgra;
    const cmsUInt32Number format = alpha ? TYPE_BGRA_8 : TYPE_BGR_8;
    // Perceptual: for the matrix profiles of phones and cameras it is the same as
    // colorimetric, and a table-based profile's own perceptual mapping suits photos
    // better than clipping what lies outside sRGB. No pixel cache, so threads can share
    // the transform.
    return cmsCreateTransformTHR(context, profile.get(), format, srgb.get(), format,
                                 INTENT_PERCEPTUAL,
                                 cmsFLAGS_NOCACHE | (alpha ? cmsFLAGS_COPY_ALPHA : 0));
}

// The conversions of the last few profiles met are kept: a gallery's photos mostly come
// from a few cameras, and each would otherwise parse the same profile again.
constexpr std::size_t CachedProfiles = 8;
constexpr std::size_t MaxCachedProfileBytes = 64u << 10;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The inflated bytes, or nothing when they are damaged or larger than a profile may be.
std::string Inflate(std::string_view compressed) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t before = out.size();
        if (before >= MaxColorProfileBytes)
            break;
        const std::size_t room = std::min<std::size_t>(64u << 10, MaxColorProfileBytes - before);
        out.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - stream.avail_out);
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : std::string();
}

} // namespace

std::string JpegColorProfile(std::string_view jpeg) {
    static constexpr std::string_view Signature("ICC_PROFILE\0", 12);
    std::vector<std::optional<std::string_view>> pieces;
    bool broken = false;
    ForEachJpegSegment(jpeg, [&](unsigned char marker, std::string_view body) {
        if (marker != 0xE2 || body.size() < Signature.size() + 2 || !body.starts_with(Signature))
            return true;
        // Each piece says its place and how many there are; all must agree.
        const unsigned place = static_cast<unsigned char>(body[Signature.size()]);
        const unsigned count = static_cast<unsigned char>(body[Signature.size() + 1]);
        broken = place == 0 || place > count || (!pieces.empty() && pieces.size() != count);
        if (!broken) {
            pieces.resize(count);
            broken = pieces[place - 1].has_value();
            pieces[place - 1] = body.substr(Signature.size() + 2);
        }
        return !broken;
    });
    if (broken)
        return {};
    std::string profile;
    for (const auto& piece : pieces) {
        if (!piece || profile.size() + piece->size() > MaxColorProfileBytes)
            return {};
        profile += *piece;
    }
    return profile;
}

std::string PngColorProfile(std::string_view png) {
    static constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.starts_with(Signature))
        return {};
    for (std::size_t at = Signature.size(); at + 12 <= png.size();) {
        const std::size_t length = BigEndian32(png, at);
        if (length > png.size() - at - 12)
            break;
        const std::string_view type = png.substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND") // the profile comes before the pixels
            break;
        if (type == "iCCP") {
            const std::string_view typeAndData = png.substr(at + 4, 4 + length);
            if (crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                      static_cast<uInt>(typeAndData.size())) != BigEndian32(png, at + 8 + length))
                return {};
            // A name of 1 to 79 characters, its end, compression method 0, then zlib data.
            const std::string_view data = typeAndData.substr(4);
            const std::size_t nameEnd = data.find('\0');
            if (nameEnd == 0 || nameEnd > 79 || nameEnd == std::string_view::npos ||
                data.size() < nameEnd + 2 || data[nameEnd + 1] != 0)
                return {};
            return Inflate(data.substr(nameEnd + 2));
        }
        at += 12 + length;
    }
    return {};
}

std::shared_ptr<const SrgbConversion> SrgbConversion::For(std::string_view profile, Layout layout) {
    if (profile.empty())
        return nullptr;
    struct Entry {
        std::string Key;
        std::shared_ptr<const SrgbConversion> Conversion;
    };
    static std::mutex mutex;
    static std::list<Entry> cache; // most recently used first
    const bool cacheable = profile.size() <= MaxCachedProfileBytes;
    std::string key;
    if (cacheable) {
        key.reserve(profile.size() + 1);
        key += static_cast<char>(layout);
        key += profile;
        const std::lock_guard lock(mutex);
        for (auto entry = cache.begin(); entry != cache.end(); ++entry)
            if (entry->Key == key) {
                cache.splice(cache.begin(), cache, entry);
                return entry->Conversion;
            }
    }
    std::shared_ptr<const SrgbConversion> conversion;
    if (void* transform = MakeTransform(profile, layout))
        conversion.reset(new SrgbConversion(transform, layout == Layout::Bgra ? 4 : 3));
    if (cacheable) {
        const std::lock_guard lock(mutex);
        cache.push_front({std::move(key), conversion});
        if (cache.size() > CachedProfiles)
            cache.pop_back();
    }
    return conversion;
}

SrgbConversion::~SrgbConversion() {
    cmsDeleteTransform(Transform_);
}

void SrgbConversion::Convert(std::uint8_t* pixels, std::size_t count) const {
    // lcms2 counts pixels in 32 bits.
    constexpr std::size_t Batch = 1u << 24;
    for (std::size_t done = 0; done < count; done += Batch) {
        const std::size_t now = std::min(Batch, count - done);
        std::uint8_t* first = pixels + done * PixelBytes_;
        cmsDoTransform(Transform_, first, first, static_cast<cmsUInt32Number>(now));
    }
}

} // namespace picturon
