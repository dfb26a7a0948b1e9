// Builds a two-page gallery in both languages into the folder given as the only
// argument, for the browser test: real pictures in a real database, published by the
// create run.
#include "CreateRun.h"
#include "FlagPictures.h"
#include "PublishHarness.h"

#include <iostream>

using namespace picturon;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: publish_sample FOLDER\n";
        return 2;
    }
    try {
        PublishHarness gallery;
        gallery.settings.TargetDirectory = argv[1];
        gallery.settings.Title1 = "Tom's \"trip\" \\ 2007";
        gallery.settings.Title2 = "Toms Reise";
        gallery.settings.CloseWord1 = "Close 'it'";
        gallery.settings.Language1 = "English";
        gallery.settings.Language2 = "Deutsch";
        gallery.settings.LanguageIcon2 = 3;
        gallery.settings.PageWord1 = "Pages";
        gallery.settings.PictureFrame = 2;
        gallery.AddPicture(1, 800, 600, Rgb{200, 30, 30});
        gallery.AddPicture(2, 600, 800, Rgb{30, 160, 30});
        gallery.AddPicture(13, 640, 480, Rgb{30, 30, 200});
        gallery.texts.WriteString("Pic1", "Title1", "Red <one>");
        gallery.texts.WriteStrings("Pic1", "Description1", {"First line", "it's \"quoted\""});
        gallery.texts.WriteString("Pic2", "Title1", "Green \\ two");
        gallery.texts.WriteStrings("Pic2", "Description1", {"Grass"});
        gallery.texts.WriteString("Pic1", "Title2", "Rot");
        gallery.texts.WriteString("Pic13", "Title1", "Blue page two");
        PageGenerator::Inputs inputs = gallery.Inputs(2);
        inputs.Flags =
            FlagsFromFolder(std::filesystem::path(PICTURON_SOURCE_DIR) / "resources/Data");
        CreateRun({inputs, {}, {}, {}}).Run();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
