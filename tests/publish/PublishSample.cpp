// Builds a two-page gallery in both languages into the folder given as the first
// argument, for the browser test: real pictures in a real database, published by the
// create run. With "--hostile" the pictures' titles and descriptions are texts that try
// to break out of the page's script links instead. With "--words WORD..." each word goes
// into every plain word of a gallery of its own, "@" in it replaced by the word's key.
#include "CreateRun.h"
#include "FlagPictures.h"
#include "PublishHarness.h"

#include <filesystem>
#include <iostream>
#include <vector>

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
    gallery.settings.CloseWord1 = "Schlie&szlig;en"; // a plain word: shown as typed
    gallery.settings.UseLanguage = 1;
    int number = 0;
    for (const char* text : HostileTexts) {
        ++number;
        gallery.AddPicture(number, 80, 60, Rgb{40, 40, static_cast<std::uint8_t>(40 * number)});
        gallery.texts.WriteString("Pic" + std::to_string(number), "Title1", text);
        gallery.texts.WriteStrings("Pic" + std::to_string(number), "Description1", {text, "x%27"});
    }
}

// The words typed as plain words, named by their keys.
const std::pair<const char*, std::string GallerySettings::*> PlainWords[] = {
    {"Language1", &GallerySettings::Language1},
    {"Language2", &GallerySettings::Language2},
    {"LanguageWord1", &GallerySettings::LanguageWord1},
    {"LanguageWord2", &GallerySettings::LanguageWord2},
    {"PageWord1", &GallerySettings::PageWord1},
    {"PageWord2", &GallerySettings::PageWord2},
    {"CloseWord1", &GallerySettings::CloseWord1},
    {"CloseWord2", &GallerySettings::CloseWord2},
};

// Word n goes into the two-page galleries "n", with the language names as text, and
// "n-flags", with the names as the alt texts of flags.
void WriteWordGalleries(const std::filesystem::path& folder,
                        const std::vector<std::string>& words) {
    for (std::size_t n = 1; n <= words.size(); ++n)
        for (const bool flags : {false, true}) {
            PublishHarness gallery;
            const auto target = folder / (std::to_string(n) + (flags ? "-flags" : ""));
            std::filesystem::create_directories(target);
            gallery.settings.TargetDirectory = target.string();
            gallery.settings.Title1 = gallery.settings.Title2 = "Words";
            gallery.settings.LanguageIcon1 = flags ? 4 : 0;
            gallery.settings.LanguageIcon2 = flags ? 5 : 0;
            for (const auto& [key, word] : PlainWords) {
                std::string typed = words[n - 1];
                for (auto at = typed.find('@'); at != std::string::npos; at = typed.find('@', at))
                    typed.replace(at, 1, key);
                gallery.settings.*word = typed;
            }
            gallery.AddPicture(1, 80, 60);
            gallery.texts.WriteString("Pic1", "Title1", "Sea");
            gallery.texts.WriteString("Pic1", "Title2", "Mar");
            CreateRun({gallery.Inputs(2), {}, {}, {}}).Run();
        }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool hostile = args.size() == 2 && args[1] == "--hostile";
    const bool words = args.size() >= 2 && args[1] == "--words";
    if (args.size() != 1 && !hostile && !words) {
        std::cerr << "usage: publish_sample FOLDER [--hostile | --words WORD...]\n";
        return 2;
    }
    try {
        if (words) {
            WriteWordGalleries(args[0], {args.begin() + 2, args.end()});
            return 0;
        }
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
