// Builds a 25-picture gallery of three pages in both languages with the modern page
// style into the folder given as the argument, for the browser test: real pictures in a
// real database, published by the create run. Some texts try to break out of the page.
#include "CreateRun.h"
#include "FlagPictures.h"
#include "PublishHarness.h"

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: modern_sample FOLDER\n";
        return 2;
    }
    try {
        PublishHarness gallery;
        WriteModernGallery(gallery, argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "modern_sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
