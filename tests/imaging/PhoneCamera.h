#pragma once

#include "Bitmap.h"
#include "ExifPhoto.h"
#include "JpegCodec.h"
#include "JpegMetadata.h"

#include <string>

// A photo as a phone's camera describes it: camera, day, position, and an orientation the
// container's own rotation overrides; with the colour profile given, if any.
inline std::string PhoneCameraJpeg(const picturon::Bitmap& content,
                                   const std::string& profile = "") {
    ExifPhoto exif;
    exif.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Apple");
    exif.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "iPhone 15");
    exif.Short(EXIF_IFD_0, EXIF_TAG_ORIENTATION, 6);
    exif.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 10:20:30");
    exif.Rational(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, 52, 1);
    exif.Text(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF, "N");
    return exif.Into(picturon::JpegWithMetadata(picturon::EncodeJpeg(content, 95), "", profile));
}
