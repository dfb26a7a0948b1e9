#include "GalleryStore.h"

namespace picturon {

namespace {

constexpr std::string_view InsertGallerySql = "INSERT INTO Project(Id, Name) VALUES(?, ?)";

std::string Num(int n) {
    return std::to_string(n);
}

std::optional<std::string> OptionalBlob(const TSQLiteTable& table, std::string_view column) {
    const auto blob = table.AsBlob(column);
    return blob ? std::optional<std::string>(*blob) : std::nullopt;
}

} // namespace

void GalleryStore::EnsureTables() {
    if (HasProjectTable())
        return;
    CreateProjectTable();
    CreatePicsTable();
}

bool GalleryStore::HasProjectTable() {
    return Db_.HasTable("PROJECT");
}

void GalleryStore::CreateProjectTable() {
    Db_.Execute(
        "CREATE TABLE PROJECT(Id VARCHAR(20) PRIMARY KEY, Name VARCHAR(50), Settings BLOB)");
}

void GalleryStore::CreatePicsTable() {
    Db_.Execute("CREATE TABLE PICS(ProjectId VARCHAR(20), Num INTEGER, Format VARCHAR(4), "
                "Thumb BLOB, Pic BLOB, Exif BLOB, PRIMARY KEY(ProjectId,Num))");
}

std::vector<GalleryListEntry> GalleryStore::SelectGalleries() {
    auto table = Db_.Query("SELECT Id, Name FROM Project");
    std::vector<GalleryListEntry> galleries;
    for (; !table.AtEnd(); table.MoveNext())
        galleries.push_back({table.AsText("Id"), table.AsText("Name")});
    return galleries;
}

void GalleryStore::InsertGallery(std::string_view id, std::string_view name) {
    Db_.Execute(InsertGallerySql, {id, name});
}

void GalleryStore::RenameGallery(std::string_view id, std::string_view name) {
    Db_.Execute("UPDATE Project SET Name = ? WHERE Id = ?", {name, id});
}

void GalleryStore::DeleteGalleryPictures(std::string_view id) {
    Db_.Execute("DELETE FROM Pics WHERE ProjectId=" + SqlQuote(id));
}

void GalleryStore::DeleteGalleryRow(std::string_view id) {
    Db_.Execute("DELETE FROM Project WHERE Id=" + SqlQuote(id));
}

std::optional<std::string> GalleryStore::LoadGallerySettings(std::string_view id) {
    return OptionalBlob(Db_.Query("SELECT Id,Settings FROM Project where Id=" + SqlQuote(id)),
                        "Settings");
}

std::optional<std::string> GalleryStore::PreviewGallerySettings(std::string_view id) {
    return OptionalBlob(Db_.Query("SELECT Settings FROM Project WHERE ID=" + SqlQuote(id)),
                        "Settings");
}

std::vector<PreviewThumb> GalleryStore::PreviewThumbs(std::string_view id) {
    auto table = Db_.Query("SELECT Thumb, Num FROM Pics WHERE ProjectId=" + SqlQuote(id));
    std::vector<PreviewThumb> thumbs;
    for (; !table.AtEnd(); table.MoveNext())
        thumbs.push_back({static_cast<int>(table.AsInteger("Num")), OptionalBlob(table, "Thumb")});
    return thumbs;
}

void GalleryStore::StoreGallerySettings(std::string_view id, std::string_view settings) {
    Db_.StoreBlob("UPDATE Project SET Settings = ? WHERE Id=" + SqlQuote(id), settings);
}

bool GalleryStore::PictureNumberTaken(std::string_view id, int num) {
    return Db_.Query("SELECT Num FROM Pics WHERE ProjectId=" + SqlQuote(id) +
                     " AND Num=" + Num(num))
               .RowCount() > 0;
}

void GalleryStore::InsertPictureRow(std::string_view id, int num) {
    Db_.Execute("INSERT INTO Pics(ProjectId, Num, Format) VALUES(" + SqlQuote(id) + "," + Num(num) +
                "," + SqlQuote("jpg") + ")");
}

void GalleryStore::StorePicture(std::string_view id, int num, std::string_view jpeg) {
    Db_.StoreBlob("UPDATE Pics SET Pic = ? WHERE ProjectId=" + SqlQuote(id) + "AND Num=" + Num(num),
                  jpeg);
}

void GalleryStore::StoreThumb(std::string_view id, int num, std::string_view jpeg) {
    Db_.StoreBlob(
        "UPDATE Pics SET Thumb = ? WHERE ProjectId=" + SqlQuote(id) + "AND Num=" + Num(num), jpeg);
}

std::optional<std::string> GalleryStore::CellThumb(std::string_view id, int num) {
    auto table =
        Db_.Query("SELECT Thumb FROM Pics WHERE ProjectID=" + SqlQuote(id) + "AND Num=" + Num(num));
    if (table.RowCount() == 0)
        return std::nullopt;
    return OptionalBlob(table, "Thumb").value_or(std::string());
}

int GalleryStore::PictureCount(std::string_view id) {
    return Db_.Query("SELECT Num FROM Pics WHERE ProjectId=" + SqlQuote(id)).RowCount();
}

std::optional<PictureRow> GalleryStore::SelectPicture(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Num, Thumb, Pic FROM Pics WHERE ProjectId=" + SqlQuote(id) +
                           "AND Num=" + Num(num));
    if (table.RowCount() == 0)
        return std::nullopt;
    return PictureRow{static_cast<int>(table.AsInteger("Num")),
                      OptionalBlob(table, "Thumb").value_or(std::string()),
                      OptionalBlob(table, "Pic").value_or(std::string())};
}

void GalleryStore::DeletePicture(std::string_view id, int num) {
    Db_.Execute("DELETE FROM Pics WHERE Num=" + Num(num) + " AND ProjectId=" + SqlQuote(id));
}

void GalleryStore::InsertImportedGallery(std::string_view id, std::string_view name) {
    Db_.Execute(InsertGallerySql, {id, name});
}

std::optional<std::string> GalleryStore::PictureForPage(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Pic, Num FROM Pics WHERE ProjectId=" + SqlQuote(id) +
                           "AND Num=" + Num(num));
    if (table.RowCount() == 0)
        return std::nullopt;
    return OptionalBlob(table, "Pic").value_or(std::string());
}

std::string GalleryStore::ThumbForPage(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Thumb, Num FROM Pics WHERE ProjectId=" + SqlQuote(id) +
                           "AND Num=" + Num(num));
    return OptionalBlob(table, "Thumb").value_or(std::string());
}

} // namespace picturon
