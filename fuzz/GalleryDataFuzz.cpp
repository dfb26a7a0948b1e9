// libFuzzer target for the import of gallery data files: any file must become a gallery
// or give an error that names it; never a crash, a hang, a leak or picture keys left in
// the stored settings.
#include "AppState.h"
#include "Editor.h"
#include "Errors.h"
#include "FakeEditorWindow.h"
#include "FakePrompter.h"
#include "GalleryImport.h"
#include "TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace picturon;

namespace {

struct FixedClock : Clock {
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    }
};

// The gallery operations the import needs: there is no open gallery to save.
struct NoGalleryActions : GalleryActions {
    void NewGallery() override {}
    void SaveGallerySettings() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempDir dir;
    const auto file = dir / "Fuzzed.gdf";
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

    AppState state;
    state.OpenDatabase(":memory:");
    FakeEditorWindow window;
    FakePrompter prompter;
    Translator texts;
    FixedClock clock;
    NoGalleryActions gallery;
    Editor editor(state, window, prompter, texts);
    editor.Connect(gallery);
    GalleryImport import({state, editor, window, gallery, prompter, texts, clock, '.'});
    import.Workers = 1;
    try {
        import.Run(file);
    } catch (const Error& e) {
        // The user would not know which file is meant.
        if (std::string(e.what()).find(file.string()) == std::string::npos) {
            std::fprintf(stderr, "An error that does not name the file: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    const std::string settings = state.Store().LoadGallerySettings(state.GalleryId).value_or("");
    TMegaIni stored;
    stored.LoadFromStream(settings);
    for (int number = 1; number <= Editor::MaxPictures; ++number)
        if (!stored.ReadString("Pic" + std::to_string(number), "Pic", "").empty())
            std::abort(); // the picture text belongs in the picture's row only
    return 0;
}
