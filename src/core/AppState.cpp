#include "AppState.h"

#include "Errors.h"

namespace picturon {

void AppState::OpenDatabase(const std::filesystem::path& path) {
    auto db = std::make_unique<TSQLiteDatabase>(path);
    auto store = std::make_unique<GalleryStore>(*db);
    store->EnsureTables();
    GalleryDb_ = std::move(db);
    Store_ = std::move(store);
}

TSQLiteDatabase& AppState::GalleryDb() {
    if (!GalleryDb_)
        throw Error("The gallery database is not open.");
    return *GalleryDb_;
}

GalleryStore& AppState::Store() {
    if (!Store_)
        throw Error("The gallery database is not open.");
    return *Store_;
}

} // namespace picturon
