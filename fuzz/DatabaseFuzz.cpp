// libFuzzer target for opening a database file that may be damaged or another program's:
// opening it, making its tables and reading galleries and pictures must work or give an
// error that names the file; never a crash, a hang or a leak.
#include "AppState.h"
#include "Errors.h"
#include "TempDir.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace picturon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempDir dir;
    const auto file = dir / "Picturon.db";
    for (const char* extra : {"-journal", "-wal", "-shm"})
        std::filesystem::remove(std::filesystem::path(file) += extra);
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        AppState state;
        state.OpenDatabase(file);
        GalleryStore& store = state.Store();
        int galleries = 0;
        for (const auto& gallery : store.SelectGalleries()) {
            if (++galleries > 3)
                break;
            store.LoadGallerySettings(gallery.Id);
            store.PreviewThumbs(gallery.Id);
            const int highest = store.HighestPictureNumber(gallery.Id);
            store.PictureCount(gallery.Id);
            store.SelectPicture(gallery.Id, highest);
            store.CellThumb(gallery.Id, 1);
            store.PictureForPage(gallery.Id, 1);
            store.StoreGallerySettings(gallery.Id, "\r\n[Gallery]\r\nLastPage=1\r\n");
        }
        if (store.CutPictureCount() > 0)
            store.LatestCutPicture();
    } catch (const Error& e) {
        // The user would not know which file is meant.
        if (std::string(e.what()).find(file.string()) == std::string::npos) {
            std::fprintf(stderr, "An error that does not name the file: %s\n", e.what());
            std::abort();
        }
    }
    return 0;
}
