#pragma once

#include "GalleryStore.h"
#include "MegaIni.h"
#include "SQLiteDatabase.h"

#include <filesystem>
#include <memory>
#include <string>

namespace picturon {

// What the whole program shares while it runs: the database connection and the
// open gallery's identity and settings document.
class AppState {
public:
    AppState() = default;
    ~AppState();
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Opens the gallery database and creates its tables when they are missing. A
    // damaged file raises EDatabaseDamaged and another program's database an error,
    // both naming the file; neither is written to.
    void OpenDatabase(const std::filesystem::path& path);
    // Closes the database; stamps it sound unless damage was seen meanwhile.
    void CloseDatabase();
    bool DatabaseOpen() const { return GalleryDb_ != nullptr; }
    TSQLiteDatabase& GalleryDb();
    // The statements against the gallery database; raises when it could not be opened.
    GalleryStore& Store();

    TMegaIni GalleryIni;
    std::string GalleryId;   // empty while no gallery is open
    std::string GalleryName; // empty while no gallery is open
    // The open gallery's settings text as last read from or stored in the database: what
    // this program changed since is told apart from what another program stored meanwhile.
    std::string StoredSettings;

    bool GalleryIsOpen() const { return !GalleryName.empty(); }

private:
    std::unique_ptr<TSQLiteDatabase> GalleryDb_;
    std::unique_ptr<GalleryStore> Store_;
};

} // namespace picturon
