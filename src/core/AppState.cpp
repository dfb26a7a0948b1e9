/*
 * Owns the open gallery database and the store built on it, and marks the file as sound when it is
 * closed. Opening first closes any previous database. A file without a sound stamp is checked for
 * damage before anything is written, the tables are ensured, and only then are both objects kept.
 * Closing stamps the file as sound, or removes the stamp if damage was seen.
 */
#include "AppState.h"

#include "DatabaseCheck.h"
#include "Errors.h"

namespace picturon {

AppState::~AppState() {
    CloseDatabase();
}

void AppState::OpenDatabase(const std::filesystem::path& path) {
    CloseDatabase();
    auto db = std::make_unique<TSQLiteDatabase>(path);
    // Checked before the first write; a file as Picturon last left it or found it is not
    // read through again.
    if (!FitsSoundStamp(path))
        if (const auto damage = FindDamage(*db))
            throw EDatabaseDamaged(path.string(), *damage,
                                   "The gallery database \"" + path.string() + "\" is damaged (" +
                                       *damage + "). Nothing was written to it.");
    auto store = std::make_unique<GalleryStore>(*db);
    store->EnsureTables();
    // Both are assigned only after the check and EnsureTables succeed, so a throw leaves no
    // database open.
    GalleryDb_ = std::move(db);
    Store_ = std::move(store);
}

void AppState::CloseDatabase() {
    if (!GalleryDb_)
        return;
    const std::filesystem::path path = GalleryDb_->Path();
    const bool sound = !GalleryDb_->DamageSeen();
    // The store is released before the database it reads from.
    Store_.reset();
    GalleryDb_.reset();
    if (sound)
        StampSound(path);
    else
        RemoveSoundStamp(path);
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
