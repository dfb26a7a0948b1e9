/*
 * Builds a flag source: each call turns a flag position into a FlagWidth by FlagHeight bitmap read
 * from the flags folder, or gives a white one when the position or its picture cannot be used.
 */
#include "FlagPictures.h"

#include "Fit.h"
#include "ImageError.h"
#include "PictureFile.h"

#include <cstdio>

namespace picturon {

FlagPicture FlagsFromFolder(std::filesystem::path dataFolder) {
    return [folder = std::move(dataFolder)](int position) {
        Bitmap flag(FlagWidth, FlagHeight);
        flag.Fill({255, 255, 255});
        if (position <= 0 || position >= FlagCount)
            return flag;
        char name[16];
        // Three zero-filled digits, so position 7 reads 007.png.
        std::snprintf(name, sizeof name, "%03d.png", position);
        try {
            Bitmap picture;
            PictureToBitmap24(DecodePictureFile(folder / "flags" / name), picture);
            if (picture.Width() == FlagWidth && picture.Height() == FlagHeight)
                return picture;
            FitBitmap(picture, FlagWidth, FlagHeight);
            return picture;
        } catch (const EImageError&) {
            return flag;
        }
    };
}

} // namespace picturon
