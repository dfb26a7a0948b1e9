#pragma once

#include "SQLiteDatabase.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picturon {

struct GalleryListEntry {
    std::string Id;
    std::string Name;
    int Pictures = 0;
};

struct PreviewThumb {
    int Num;
    std::optional<std::string> Thumb; // JPEG bytes; none when NULL
};

struct PictureRow {
    int Num;
    std::string Thumb; // JPEG bytes; empty when NULL
    std::string Pic;   // empty for a damaged row that never got its picture
};

// A picture cut and not pasted yet, with its texts (descriptions as comma texts).
struct CutPictureRow {
    std::int64_t CutId = 0;
    std::string Pic, Thumb;
    std::array<std::string, 2> Title, Description;
};

// Every statement the program issues against the gallery database, one method each.
// Every Id, name, number and picture is a bound parameter. Texts written by the
// Windows program (Windows-1252) are read as UTF-8.
class GalleryStore {
public:
    explicit GalleryStore(TSQLiteDatabase& db) : Db_(db) {}

    TSQLiteDatabase& Database() { return Db_; }

    // Creates whichever of the tables is missing. Another program's database raises an
    // error naming the file and gets nothing added: one that holds tables, views or
    // indexes and none of the program's tables, or tables of those names that lack a
    // column the program reads.
    void EnsureTables();
    bool HasProjectTable();

    std::vector<GalleryListEntry> SelectGalleries();
    void InsertGallery(std::string_view id, std::string_view name);
    void RenameGallery(std::string_view id, std::string_view name);
    // The gallery's row and all its pictures, together.
    void DeleteGallery(std::string_view id);
    bool GalleryExists(std::string_view id);
    // The Settings text; none when NULL or when the gallery does not exist.
    std::optional<std::string> LoadGallerySettings(std::string_view id);
    void StoreGallerySettings(std::string_view id, std::string_view settings);
    std::vector<PreviewThumb> PreviewThumbs(std::string_view id);

    // Stores the picture and its thumbnail at num, replacing a picture there.
    void StorePictureRow(std::string_view id, int num, std::string_view pic,
                         std::string_view thumb);
    // Replaces the picture and thumbnail of an existing row.
    void StorePictureBlobs(std::string_view id, int num, std::string_view pic,
                           std::string_view thumb);
    // None when the number holds no picture; an empty text for a NULL thumbnail.
    bool PictureNumberTaken(std::string_view id, int num);
    std::optional<std::string> CellThumb(std::string_view id, int num);
    int PictureCount(std::string_view id);
    // The highest number holding a picture; 0 when there is none.
    int HighestPictureNumber(std::string_view id);
    std::optional<PictureRow> SelectPicture(std::string_view id, int num);
    void DeletePicture(std::string_view id, int num);
    std::optional<std::string> PictureForPage(std::string_view id, int num);
    // What a create run knows of each picture row without reading its bytes: whether it
    // holds a picture, and the digest noted for its picture and thumbnail, none where none
    // was noted since they last changed (triggers in the file drop a digest whenever any
    // program changes, moves or deletes the picture).
    struct PictureState {
        bool HasPicture = false;
        std::optional<std::string> Digest;
    };
    std::map<int, PictureState> PictureStates(std::string_view id);
    // A row's picture and thumbnail with the digest of both (empty Pic: the row holds no
    // picture), and whether that digest is the one noted for the row.
    struct DigestedPicture {
        std::string Pic, Thumb, Digest;
        bool Noted = false;
    };
    std::optional<DigestedPicture> PictureWithDigest(std::string_view id, int num);
    // A number that changes whenever another connection, in this program or another,
    // changed the database.
    std::int64_t ChangeCount();
    // Notes the digests of pictures read since ChangeCount() gave readSince, all in one
    // transaction, and only when nothing changed meanwhile: a digest is never noted for
    // bytes other than those it was made of. False when they were not noted (a change
    // meanwhile, or a database this program may only read); the next run reads them again.
    bool NoteDigests(std::string_view id, const std::map<int, std::string>& digests,
                     std::int64_t readSince);
    std::string ThumbForPage(std::string_view id, int num);

    // Cut pictures wait in a table of their own until they are pasted, so neither the end
    // of the program nor a crash loses them. Cutting moves the row there with its texts.
    void CutPicture(std::string_view id, int num, const std::array<std::string, 2>& titles,
                    const std::array<std::string, 2>& descriptions);
    // The picture cut last; none when every cut picture was pasted.
    std::optional<CutPictureRow> LatestCutPicture();
    void DeleteCutPicture(std::int64_t cutId);
    int CutPictureCount();

private:
    void RefuseForeignDatabase();
    void EnsurePictureDigests();
    // The digest table and the triggers that keep it true are all in the file.
    bool DigestsKept();
    bool InSchema(std::string_view type, std::string_view name);
    void CheckTables();

    TSQLiteDatabase& Db_;
};

} // namespace picturon
