/*
 * Sets up a publishing test: a temporary folder holding a SQLite database with one gallery and an
 * empty "site" folder named as the publish target. Tests add JPEG pictures with thumbnails, pass
 * Inputs to a page generator, then read the generated files back as text lines or decoded bitmaps.
 * Members are built in declaration order, so the folder exists before the database file is opened
 * in it.
 */
#pragma once

#include "Fit.h"
#include "GallerySettings.h"
#include "GalleryStore.h"
#include "ImageFixtures.h"
#include "JpegCodec.h"
#include "MegaIni.h"
#include "PageGenerator.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// A gallery in a real database with real pictures, and a target folder to publish to.
class PublishHarness {
public:
    // Tables come first, as the gallery row goes into them.
    PublishHarness() {
        store.EnsureTables();
        store.InsertGallery(id, "Published");
        settings.TargetDirectory = (dir / "site").string();
        std::filesystem::create_directory(dir / "site");
    }

    // A picture of one plain colour at number, with its 48 x 48 thumbnail.
    // A detailed picture instead when color is not given.
    void AddPicture(int number, int width, int height,
                    std::optional<picturon::Rgb> color = picturon::Rgb{200, 40, 40}) {
        // The pattern is overwritten with one colour unless std::nullopt is passed.
        picturon::Bitmap bitmap = fixtures::Pattern(width, height);
        if (color)
            bitmap.Fill(*color);
        picturon::TJPEGImage picture;
        // Encoding at quality 95 and loading the bytes back makes the stored picture a real JPEG.
        picture.LoadFromBytes(picturon::EncodeJpeg(bitmap, 95));
        picturon::TJPEGImage thumb;
        picturon::FitJpeg(picture, thumb, 48, 48);
        store.StorePictureRow(id, number, picture.SaveToBytes(), thumb.SaveToBytes());
    }

    // The flag maker gives a 27 x 17 bitmap whose red value is the position, so a test can tell
    // flags apart; the cast wraps positions above 255.
    picturon::PageGenerator::Inputs Inputs(int pageCount = 1) {
        return {store,
                id,
                texts,
                settings,
                pageCount,
                dir / "Frames",
                [](int position) {
                    picturon::Bitmap flag(27, 17);
                    flag.Fill({static_cast<std::uint8_t>(position), 0, 0});
                    return flag;
                },
                {}};
    }

    std::vector<std::string> Lines(const std::string& file) {
        std::ifstream in(Site() / file, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            // Dropping a trailing carriage return lets CRLF and LF files compare the same.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    picturon::Bitmap Picture(const std::string& file) {
        picturon::TJPEGImage jpeg;
        jpeg.LoadFromBytes(fixtures::ReadBytes(Site() / file));
        return jpeg.ToBitmap();
    }

    std::filesystem::path Site() const { return dir / "site"; }

    TempDir dir;
    picturon::TSQLiteDatabase db{dir / "Picturon.db"};
    picturon::GalleryStore store{db};
    std::string id = "45352.5";
    picturon::TMegaIni texts;
    picturon::GallerySettings settings;
};
