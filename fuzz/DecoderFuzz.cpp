// libFuzzer target for one picture decoder, chosen at build time by PICTURON_FUZZ_*.
// Any input must give a picture or an EImageError: never a crash, a hang or a leak.
#include "Fit.h"
#include "HeifDecoder.h"
#include "ImageError.h"
#include "JpegCodec.h"
#include "JpegImage.h"
#include "JpegMetadata.h"
#include "LosslessTransform.h"
#include "PictureFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace picturon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
#if defined(PICTURON_FUZZ_BMP)
        Bitmap bitmap = DecodeBmp(bytes);
        bitmap.ConvertTo24();
#elif defined(PICTURON_FUZZ_GIF)
        DecodeGif(bytes);
#elif defined(PICTURON_FUZZ_PNG)
        DecodePng(bytes);
#elif defined(PICTURON_FUZZ_JPEG)
        TJPEGImage jpeg;
        jpeg.LoadFromBytes(bytes);
        // Turning reads and rewrites the EXIF block, the part of a photo libjpeg skips.
        if (const auto turned = TurnJpegLossless(bytes, PictureTurn::RotateRight))
            TurnJpegLossless(*turned, PictureTurn::FlipVertical);
        if (static_cast<long long>(jpeg.Width()) * jpeg.Height() <= 4096 * 4096) {
            TJPEGImage fitted;
            FitJpeg(jpeg, fitted, 48, 48);
            jpeg.ToBitmap();
        }
#elif defined(PICTURON_FUZZ_HEIF)
        // Small pictures only: a large one is no fault, just slow to decode.
        const HeifPicture picture = DecodeHeif(bytes, 4096 * 4096);
        // The EXIF block is read and rewritten for the stored JPEG, the profile copied.
        JpegWithMetadata(EncodeJpeg(Bitmap(1, 1), 90), ExifForUprightPicture(picture.Exif),
                         picture.IccProfile);
#else
#error "choose a decoder"
#endif
    } catch (const EImageError&) {
    }
    return 0;
}
