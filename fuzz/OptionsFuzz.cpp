// libFuzzer target for the options file: any file must load without a crash, and saving
// the options must keep every line of it the program does not write itself.
#include "DialogOptions.h"
#include "FakeFormWindow.h"
#include "FakePrompter.h"
#include "FileIO.h"
#include "MegaIni.h"
#include "ProgramOptions.h"
#include "TempDir.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

using namespace picturon;

namespace {

struct Folders {
    Folders() {
        std::filesystem::create_directories(dir / "resources" / "LScripts");
        WriteFile(dir / "resources" / "LScripts" / "English.lng", "");
        WriteFile(dir / "resources" / "LScripts" / "German.lng", "[Captions]\nOK=OK\n");
    }
    TempDir dir;
};

// The keys a save writes; their lines may change.
bool WrittenBySave(const std::string& line) {
    static const std::set<std::string, std::less<>> keys = {
        "Option 1", "Option 2", "Menu position", "Start color", "End color", "Pictures", "Left",
        "Top",      "Height",   "Width",         "Maximized",   "Color",     "File"};
    return keys.count(KeyOfLine(line)) > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folders folders;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto path = folders.dir / "Picturon.ini";
    WriteFile(path, bytes);
    const ProgramOptionsFile file(path, folders.dir / "resources");
    FakeWindow window;
    FakePrompter prompter;
    prompter.listAnswers = {"German"};
    Translator translator;
    OptionsType dialogOptions;
    ProgramOptions options = file.Load(window, prompter, translator, dialogOptions, "de_DE.UTF-8");
    options.PictureFolder = "/home/me/Pictures";
    file.Save(options, window);

    std::multiset<std::string> saved;
    for (auto& line : SplitStoredLines(ReadWholeFile(path)))
        saved.insert(std::move(line));
    for (const auto& line : SplitStoredLines(bytes)) {
        if (WrittenBySave(line))
            continue;
        const auto found = saved.find(line);
        if (found == saved.end())
            std::abort(); // a line of the user's file was lost
        saved.erase(found);
    }
    return 0;
}
