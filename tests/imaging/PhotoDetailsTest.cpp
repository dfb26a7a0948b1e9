// The camera's line of a photo: what it says, and what it never says.
#include "PhotoDetails.h"

#include "ExifPhoto.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"

#include <gtest/gtest.h>

using namespace picturon;

// Artist, the two serial numbers and the GPS entries are set but must not show. The line joins
// make and model, lens, focal length, exposure, f-number (56 / 10 shown as 5.6), ISO and the day
// with dashes, separated by middle dots.
TEST(PhotoDetailsTest, TheCameraLineLeavesOutPositionAndSerialNumbers) {
    ExifPhoto photo;
    photo.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "NIKON CORPORATION");
    photo.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "D750");
    photo.Text(EXIF_IFD_0, EXIF_TAG_ARTIST, "Ann Example");
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, "50mm f/1.8");
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, 50, 1);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 250);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 56, 10);
    photo.Short(EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 400);
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 10:20:30");
    photo.Text(EXIF_IFD_EXIF, 0xA431, "SERIAL123"); // the body's serial number
    photo.Text(EXIF_IFD_EXIF, 0xA435, "LENS456");   // the lens's
    photo.Rational(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE, 52, 1);
    photo.Text(EXIF_IFD_GPS, EXIF_TAG_GPS_LATITUDE_REF, "N");

    const std::string line = "NIKON CORPORATION D750 · 50mm f/1.8 · 50 mm · 1/250 s · f/5.6 · "
                             "ISO 400 · 2024-05-01";
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg()), line);
    // The block written with the flag set gives the same line.
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg(true)), line);
}

TEST(PhotoDetailsTest, WhatIsMissingOrOddIsLeftOut) {
    EXPECT_EQ(PhotoDetailsLine(EncodeJpeg(fixtures::Pattern(8, 8), 90)), ""); // no EXIF
    EXPECT_EQ(PhotoDetailsLine("not a picture"), "");

    ExifPhoto photo;
    photo.Text(EXIF_IFD_0, EXIF_TAG_MAKE, "Canon");
    // A model that already begins with the make is shown alone.
    photo.Text(EXIF_IFD_0, EXIF_TAG_MODEL, "Canon EOS 80D");
    // An exposure of 2 / 1 is shown with one decimal as 2.0 s. The f-number with denominator 0 and
    // the all-zero date are left out.
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 2, 1);
    photo.Rational(EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 8, 0); // undefined
    photo.Text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "0000:00:00 00:00:00");
    EXPECT_EQ(PhotoDetailsLine(photo.Jpeg()), "Canon EOS 80D · 2.0 s");
}
