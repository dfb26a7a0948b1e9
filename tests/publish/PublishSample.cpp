// Builds a two-page gallery in both languages into the folder given as the first
// argument, for the browser test: real pictures in a real database, published by the
// create run. With "--hostile" the pictures' titles and descriptions are texts that try
// to break out of the page's script links instead.
#include "CreateRun.h"
#include "FlagPictures.h"
#include "PublishHarness.h"

#include <iostream>

using namespace picturon;

namespace {

// Each text ends the script string once the browser decoded the link's entities or
// percent escapes, unless the page escaped them; the file name form is what a picture
// added from such a file is titled.
const char* const HostileTexts[] = {
    "%27-(document.title=%27file%27)-%27",
    "&#39;-(document.title=&#39;decimal&#39;)-&#39;",
    "&apos;-(document.title=&apos;named&apos;)-&apos;",
    "&#x27;-(document.title=&#x27;hex&#x27;)-&#x27;",
    "%26%2339;-(document.title=%26%2339;twice%26%2339;)-%26%2339;",
    "&amp;#39;-(document.title=&amp;#39;amp&amp;#39;)-&amp;#39;",
};

void WriteHostileGallery(PublishHarness& gallery) {
    gallery.settings.Title1 = "Hostile texts";
    gallery.settings.CloseWord1 = "Schlie&szlig;en"; // HTML as typed, as on the page
    gallery.settings.UseLanguage = 1;
    int number = 0;
    for (const char* text : HostileTexts) {
        ++number;
        gallery.AddPicture(number, 80, 60, Rgb{40, 40, static_cast<std::uint8_t>(40 * number)});
        gallery.texts.WriteString("Pic" + std::to_string(number), "Title1", text);
        gallery.texts.WriteStrings("Pic" + std::to_string(number), "Description1", {text, "x%27"});
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool hostile = argc == 3 && std::string(argv[2]) == "--hostile";
    if (argc != 2 && !hostile) {
        std::cerr << "usage: publish_sample FOLDER [--hostile]\n";
        return 2;
    }
    try {
        PublishHarness gallery;
        gallery.settings.TargetDirectory = argv[1];
        if (hostile) {
            WriteHostileGallery(gallery);
            CreateRun({gallery.Inputs(1), {}, {}, {}}).Run();
            return 0;
        }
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
