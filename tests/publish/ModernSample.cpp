// Builds a 25-picture gallery of three pages in both languages with the modern page
// style into the folder given as the argument, for the browser test: real pictures in a
// real database, published by the create run, with the download of its originals. Some
// texts try to break out of the page.
// With "new" after the folder: 24 photo-sized pictures in a gallery as New makes it,
// untouched, as a visitor's first look at a site is measured.
#include "CreateRun.h"
#include "Fit.h"
#include "FlagPictures.h"
#include "JpegCodec.h"
#include "NewGalleryDefaults.h"
#include "PublishHarness.h"

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace picturon;

namespace {

void WriteModernGallery(PublishHarness& gallery, const char* folder) {
    GallerySettings& s = gallery.settings;
    s.TargetDirectory = folder;
    s.PageStyle = 1;
    s.Title1 = "Summer \"trip\" <2024> & </script>";
    s.Title2 = "Sommerreise";
    s.Language1 = "English";
    s.Language2 = "Deutsch";
    s.LanguageIcon1 = 1;
    s.LanguageIcon2 = 3;
    s.PageWord1 = "Pages";
    s.LanguageWord1 = "Language";
    s.CloseWord1 = "Close";
    s.CloseWord2 = "Schließen";
    s.Copyright1 = "Tom & Ann";
    s.Copyright2 = "Tom & Ann";
    s.TopColor = 0x372A1F;    // dark slate: white text
    s.CenterColor = 0xF6F4F3; // light grey
    s.BottomColor = 0x372A1F;
    s.PictureFrame = 2;
    s.OriginalsDownload = true;
    for (int number = 1; number <= 25; ++number) {
        const bool portrait = number % 4 == 0;
        const auto shade = static_cast<std::uint8_t>(40 + number * 8);
        gallery.AddPicture(number, portrait ? 600 : 1200, portrait ? 800 : 800,
                           number % 3 == 0 ? std::nullopt : std::optional(Rgb{shade, 120, 160}));
        const std::string section = "Pic" + std::to_string(number);
        gallery.texts.WriteString(section, "Title1", "Photo " + std::to_string(number));
        gallery.texts.WriteString(section, "Title2", "Foto " + std::to_string(number));
        gallery.texts.WriteStrings(section, "Description1",
                                   {"Line one of " + std::to_string(number), "line two"});
    }
    gallery.texts.WriteString("Pic2", "Title1", "Tom's <b>\"best\"</b> & </script>");
    gallery.texts.WriteStrings("Pic2", "Description1",
                               {"<img src=x onerror=alert(1)>", "שלום עולם"});
    gallery.texts.WriteString("Pic5", "Title1", ""); // named by its file
    PageGenerator::Inputs inputs = gallery.Inputs(3);
    inputs.Flags = FlagsFromFolder(std::filesystem::path(PICTURON_SOURCE_DIR) / "resources/Data");
    CreateRun({inputs, {}, {}, {}}).Run();
}

// A picture with a photo's mix of smooth areas and fine detail, tinted by its number: a
// sky over hills, and grain.
std::string PhotoLike(int number, int width, int height) {
    Bitmap bitmap(width, height);
    std::uint32_t grain = 2463534242u + static_cast<std::uint32_t>(number);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;
            const double u = double(x) / width, v = double(y) / height;
            const double hill = 0.55 + 0.12 * std::sin(6 * u + number) + 0.05 * std::sin(23 * u);
            const int noise = static_cast<int>(grain % 41) - 20;
            const bool sky = v < hill;
            const auto channel = [&](double value) {
                return static_cast<std::uint8_t>(std::clamp(int(value) + noise, 0, 255));
            };
            std::uint8_t* pixel = bitmap.Row(y) + 3 * x;
            pixel[0] = channel(sky ? 230 - 80 * v : 60 + 40 * std::sin(40 * u * v + number));
            pixel[1] = channel(sky ? 180 - 60 * v : 110 + 50 * std::sin(17 * u + 9 * v));
            pixel[2] = channel(sky ? 90 + 20 * (number % 5) : 70 + 60 * v);
        }
    return EncodeJpeg(bitmap, 90);
}

void WriteNewGallery(PublishHarness& gallery, const char* folder) {
    const std::filesystem::path resources =
        std::filesystem::path(PICTURON_SOURCE_DIR) / "resources";
    gallery.settings = NewGallerySettings("Summer trip", {}, {resources, gallery.dir / "home"});
    gallery.settings.TargetDirectory = folder;
    for (int number = 1; number <= 24; ++number) {
        const bool portrait = number % 5 == 0;
        const std::string photo = PhotoLike(number, portrait ? 1200 : 1800, portrait ? 1600 : 1200);
        TJPEGImage picture, thumb;
        picture.LoadFromBytes(photo);
        FitJpeg(picture, thumb, 48, 48);
        gallery.store.StorePictureRow(gallery.id, number, photo, thumb.SaveToBytes());
    }
    CreateRun run(CreateRun::For({gallery.store,
                                  gallery.id,
                                  gallery.texts,
                                  gallery.settings,
                                  2,
                                  resources,
                                  gallery.dir / "home",
                                  {}}));
    run.Run();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "new")) {
        std::cerr << "usage: modern_sample FOLDER [new]\n";
        return 2;
    }
    try {
        PublishHarness gallery;
        if (argc == 3)
            WriteNewGallery(gallery, argv[1]);
        else
            WriteModernGallery(gallery, argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "modern_sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
