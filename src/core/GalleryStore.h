#pragma once

#include "SQLiteDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

struct GalleryListEntry {
    std::string Id;
    std::string Name;
};

struct PreviewThumb {
    int Num;
    std::optional<std::string> Thumb; // JPEG bytes; none when NULL
};

struct PictureRow {
    int Num;
    std::string Thumb; // JPEG bytes; empty when NULL
    std::string Pic;
};

// Every statement the program issues against the gallery database, one method each.
// Gallery Ids are program-made and enter statements quoted; names are always bound.
class GalleryStore {
public:
    explicit GalleryStore(TSQLiteDatabase& db) : Db_(db) {}

    TSQLiteDatabase& Database() { return Db_; }

    // Creates both tables unless PROJECT exists already.
    void EnsureTables();
    bool HasProjectTable();
    void CreateProjectTable();
    void CreatePicsTable();

    std::vector<GalleryListEntry> SelectGalleries();
    void InsertGallery(std::string_view id, std::string_view name);
    void RenameGallery(std::string_view id, std::string_view name);
    void DeleteGalleryPictures(std::string_view id);
    void DeleteGalleryRow(std::string_view id);
    // The Settings blob of the gallery being loaded; none when NULL.
    std::optional<std::string> LoadGallerySettings(std::string_view id);
    std::optional<std::string> PreviewGallerySettings(std::string_view id);
    std::vector<PreviewThumb> PreviewThumbs(std::string_view id);
    void StoreGallerySettings(std::string_view id, std::string_view settings);

    bool PictureNumberTaken(std::string_view id, int num);
    void InsertPictureRow(std::string_view id, int num);
    void StorePicture(std::string_view id, int num, std::string_view jpeg);
    void StoreThumb(std::string_view id, int num, std::string_view jpeg);
    // None when the number holds no picture; an empty text for a NULL thumbnail.
    std::optional<std::string> CellThumb(std::string_view id, int num);
    int PictureCount(std::string_view id);
    std::optional<PictureRow> SelectPicture(std::string_view id, int num);
    void DeletePicture(std::string_view id, int num);
    void InsertImportedGallery(std::string_view id, std::string_view name);
    std::optional<std::string> PictureForPage(std::string_view id, int num);
    std::string ThumbForPage(std::string_view id, int num);

private:
    TSQLiteDatabase& Db_;
};

} // namespace picturon
