/*
 * Runs every SQL statement the program issues against a SQLite gallery database: galleries live in
 * PROJECT, their pictures in PICS keyed by gallery id and number, and cut pictures wait in
 * CUTPICS. EnsureTables must run before the rest. It rejects files that hold another program's
 * data or tables lacking columns the program reads, creates the missing tables in one transaction,
 * and then sets up the PICDIGESTS table and its triggers. Digests go round a loop: PictureStates
 * or PictureWithDigest show what was noted, and NoteDigests writes new digests only if ChangeCount
 * still matches the value the caller took before reading.
 */
#include "GalleryStore.h"

#include "AsciiText.h"
#include "ContentDigest.h"
#include "Errors.h"
#include "TextEncoding.h"

#include <algorithm>
#include <map>
#include <utility>

namespace picturon {

namespace {

// A blob that AsBlob reports as absent becomes nullopt; otherwise its bytes go into an owned
// string that outlives the table.
std::optional<std::string> OptionalBlob(const TSQLiteTable& table, std::string_view column) {
    const auto blob = table.AsBlob(column);
    return blob ? std::optional<std::string>(*blob) : std::nullopt;
}

// The columns the program reads of its tables, with the declared types it reads them by
// (empty: any).
struct NeededColumn {
    const char* Name;
    const char* Type;
};
struct NeededTable {
    const char* Name;
    std::vector<NeededColumn> Columns;
};

// Built once, on the first call. RefuseForeignDatabase, CheckTables and EnsureTables all read it.
// It lists only the columns that are read, so PICS's Exif column, which is created but never read,
// is not required of an existing file.
const std::vector<NeededTable>& NeededTables() {
    static const std::vector<NeededTable> tables = {
        {"PROJECT", {{"Id", ""}, {"Name", ""}, {"Settings", "BLOB"}}},
        {"PICS",
         {{"ProjectId", ""},
          {"Num", "INTEGER"},
          {"Format", ""},
          {"Thumb", "BLOB"},
          {"Pic", "BLOB"}}},
        {"CUTPICS",
         {{"CutId", "INTEGER"},
          {"ProjectId", ""},
          {"Num", "INTEGER"},
          {"Thumb", "BLOB"},
          {"Pic", "BLOB"},
          {"Title1", ""},
          {"Title2", ""},
          {"Description1", ""},
          {"Description2", ""}}},
    };
    return tables;
}

// A name is one line of the galleries list, of show and of list's output.
void CheckGalleryName(std::string_view name) {
    // The view is given length 3 so that the NUL byte is searched too; a plain literal would end
    // at it. The message shows the name cut at its first CR or LF, e.g. "Trip\nX" appears as
    // "Trip...".
    if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw Error("A gallery's name cannot hold a line break: \"" +
                    std::string(name.substr(0, name.find_first_of("\r\n"))) + "...\"");
}

} // namespace

void GalleryStore::EnsureTables() {
    // Both checks throw before any statement changes the file, which is why they come ahead of the
    // page size and the transaction.
    RefuseForeignDatabase();
    CheckTables();
    const auto& needed = NeededTables();
    // When all three tables exist, nothing needs creating and only the digest table and triggers
    // are checked.
    if (std::all_of(needed.begin(), needed.end(),
                    [this](const NeededTable& table) { return Db_.HasTable(table.Name); })) {
        EnsurePictureDigests();
        return;
    }
    // A new file gets large pages: photos of megabytes are then read and written in 16
    // times fewer steps. A file in use keeps its pages.
    if (Db_.Query("SELECT count(*) AS Objects FROM sqlite_schema").AsInteger("Objects") == 0)
        Db_.Execute("PRAGMA page_size = 65536");
    // All or none: a table that cannot be made leaves the file as it was.
    TSQLiteTransaction transaction(Db_);
    // Skips a table that is already there, so a file missing only one table gets only that one. A
    // busy database is rethrown unchanged. Any other SQLite error is rethrown as is when its
    // message already names the file, and is otherwise wrapped in a message that names it.
    const auto create = [this](std::string_view table, std::string_view statement) {
        if (Db_.HasTable(table))
            return;
        try {
            Db_.Execute(statement);
        } catch (const EDatabaseBusy&) {
            throw;
        } catch (const ESQLiteException& e) {
            // Another program's view or index may hold the name.
            const std::string message = e.what();
            if (message.find(Db_.Path().string()) != std::string::npos)
                throw;
            throw ESQLiteException("\"" + Db_.Path().string() +
                                   "\" is not a gallery database of Picturon: " + message);
        }
    };
    create("PROJECT",
           "CREATE TABLE PROJECT(Id VARCHAR(20) PRIMARY KEY, Name VARCHAR(50), Settings BLOB)");
    // A file whose picture table went missing is mended rather than failing at every picture.
    create("PICS", "CREATE TABLE PICS(ProjectId VARCHAR(20), Num INTEGER, Format VARCHAR(4), "
                   "Thumb BLOB, Pic BLOB, Exif BLOB, PRIMARY KEY(ProjectId,Num))");
    // A table of its own: a database stays readable for programs that do not know it.
    create("CUTPICS", "CREATE TABLE CUTPICS(CutId INTEGER PRIMARY KEY, ProjectId VARCHAR(20), "
                      "Num INTEGER, Thumb BLOB, Pic BLOB, Title1 TEXT, Title2 TEXT, "
                      "Description1 TEXT, Description2 TEXT)");
    // The digests are set up after this commit, in a transaction of their own, so failing to set
    // them up cannot undo the tables.
    transaction.Commit();
    EnsurePictureDigests();
}

namespace {

// Each pair holds a trigger name, which is looked up in sqlite_schema, and its CREATE statement.
// An insert drops any digest at the new key. An update drops the digests at both keys: moving a
// row from Num 3 to Num 5 forgets those noted for 3 and 5. A delete drops the digest at the old
// key. An update of Format or Exif only keeps the digest, because a digest covers Pic and Thumb.
constexpr const char* DigestTriggers[][2] = {
    {"PicDigestInsert",
     "CREATE TRIGGER PicDigestInsert AFTER INSERT ON PICS BEGIN DELETE FROM PICDIGESTS "
     "WHERE ProjectId = NEW.ProjectId AND Num = NEW.Num; END"},
    {"PicDigestUpdate",
     "CREATE TRIGGER PicDigestUpdate AFTER UPDATE OF ProjectId, Num, Thumb, Pic ON PICS "
     "BEGIN DELETE FROM PICDIGESTS WHERE (ProjectId = OLD.ProjectId AND Num = OLD.Num) OR "
     "(ProjectId = NEW.ProjectId AND Num = NEW.Num); END"},
    {"PicDigestDelete",
     "CREATE TRIGGER PicDigestDelete AFTER DELETE ON PICS BEGIN DELETE FROM PICDIGESTS "
     "WHERE ProjectId = OLD.ProjectId AND Num = OLD.Num; END"},
};

} // namespace

bool GalleryStore::InSchema(std::string_view type, std::string_view name) {
    // Matches the type and name exactly, using SQLite's default binary comparison.
    return Db_.Query("SELECT name FROM sqlite_schema WHERE type = ? AND name = ?", {type, name})
               .RowCount() > 0;
}

// True only when the table and all three triggers exist. Otherwise readers get no noted digest,
// and NoteDigests writes nothing.
bool GalleryStore::DigestsKept() {
    if (!InSchema("table", "PICDIGESTS"))
        return false;
    return std::all_of(std::begin(DigestTriggers), std::end(DigestTriggers),
                       [this](const auto& trigger) { return InSchema("trigger", trigger[0]); });
}

// Creates only what is missing: the table may already exist while a trigger is gone. A damaged
// database is rethrown. Any other failure leaves the digests unkept, so DigestsKept stays false
// and every digest read gives none.
void GalleryStore::EnsurePictureDigests() {
    if (DigestsKept())
        return;
    // The triggers live in the file, so a picture any program changes loses its digest.
    try {
        TSQLiteTransaction transaction(Db_);
        if (!InSchema("table", "PICDIGESTS"))
            Db_.Execute("CREATE TABLE PICDIGESTS(ProjectId VARCHAR(20), Num INTEGER, "
                        "Digest TEXT, PRIMARY KEY(ProjectId, Num))");
        // Nothing vouched for them while a trigger was missing.
        Db_.Execute("DELETE FROM PICDIGESTS");
        for (const auto& trigger : DigestTriggers)
            if (!InSchema("trigger", trigger[0]))
                Db_.Execute(trigger[1]);
        transaction.Commit();
    } catch (const EDatabaseDamaged&) {
        throw;
    } catch (const std::exception&) {
        // A file this program may only read: every create run then makes every picture.
    }
}

// Returns one entry per picture row of the gallery, keyed and ordered by Num. The picture bytes
// are never fetched: length(Pic) > 0 tells whether there is a picture. The first query takes the
// noted digest through a LEFT JOIN, so a row without a digest still appears.
std::map<int, GalleryStore::PictureState> GalleryStore::PictureStates(std::string_view id) {
    auto table =
        DigestsKept()
            ? Db_.Query("SELECT p.Num AS Num, length(p.Pic) > 0 AS HasPic, d.Digest AS Digest "
                        "FROM Pics p LEFT JOIN PICDIGESTS d ON d.ProjectId = p.ProjectId AND "
                        "d.Num = p.Num WHERE p.ProjectId = ?",
                        {id})
            : Db_.Query("SELECT Num, length(Pic) > 0 AS HasPic, NULL AS Digest FROM Pics "
                        "WHERE ProjectId = ?",
                        {id});
    std::map<int, PictureState> states;
    for (; !table.AtEnd(); table.MoveNext()) {
        // An empty Digest text, which includes a row the join found no digest for, is treated as
        // no digest.
        const std::string digest = table.AsText("Digest");
        states[static_cast<int>(table.AsInteger("Num"))] = {
            table.AsInteger("HasPic") != 0, digest.empty() ? std::nullopt : std::optional(digest)};
    }
    return states;
}

// Computes the digest over Pic and then Thumb as two separate fields, so the same bytes split
// differently between the two give a different digest. Noted is true only when the stored digest
// equals the computed one. A missing row gives none. A row with an empty or NULL Pic is returned
// without hashing, with an empty Digest and Noted false.
std::optional<GalleryStore::DigestedPicture> GalleryStore::PictureWithDigest(std::string_view id,
                                                                             int num) {
    auto table = DigestsKept()
                     ? Db_.Query("SELECT p.Pic AS Pic, p.Thumb AS Thumb, d.Digest AS Noted "
                                 "FROM Pics p LEFT JOIN PICDIGESTS d ON d.ProjectId = "
                                 "p.ProjectId AND d.Num = p.Num WHERE p.ProjectId = ? AND "
                                 "p.Num = ?",
                                 {id, std::int64_t{num}})
                     : Db_.Query("SELECT Pic, Thumb, NULL AS Noted FROM Pics WHERE "
                                 "ProjectId = ? AND Num = ?",
                                 {id, std::int64_t{num}});
    if (table.RowCount() == 0)
        return std::nullopt;
    DigestedPicture picture{OptionalBlob(table, "Pic").value_or(std::string()),
                            OptionalBlob(table, "Thumb").value_or(std::string()),
                            {},
                            false};
    if (picture.Pic.empty())
        return picture;
    picture.Digest = ContentDigest().AddField(picture.Pic).AddField(picture.Thumb).Hex();
    picture.Noted = table.AsText("Noted") == picture.Digest;
    return picture;
}

std::int64_t GalleryStore::ChangeCount() {
    // SQLite's data_version changes when another connection commits. Commits on this connection
    // leave it as it is, so NoteDigests' own writes do not invalidate a later check.
    return Db_.Query("PRAGMA data_version").AsInteger("data_version");
}

// An empty map succeeds without touching the file. Unkept digests give false. The count is
// compared inside the transaction: with readSince 7 and another process having committed since,
// data_version reads 8, the function returns before the commit, and nothing is written. INSERT OR
// REPLACE overwrites any digest already noted for the same number.
bool GalleryStore::NoteDigests(std::string_view id, const std::map<int, std::string>& digests,
                               std::int64_t readSince) {
    if (digests.empty() || !DigestsKept())
        return digests.empty();
    try {
        TSQLiteTransaction transaction(Db_);
        // With the write lock held, nobody can change anything before the commit.
        if (ChangeCount() != readSince)
            return false;
        for (const auto& [num, digest] : digests)
            Db_.Execute("INSERT OR REPLACE INTO PICDIGESTS(ProjectId, Num, Digest) VALUES(?, ?, ?)",
                        {id, std::int64_t{num}, digest});
        transaction.Commit();
        return true;
    } catch (const EDatabaseDamaged&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

void GalleryStore::RefuseForeignDatabase() {
    // A new, empty file gets the tables; one that holds another program's data and none
    // of ours is that program's, and stays as it is.
    auto others = Db_.Query("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' "
                            "ESCAPE '\\' ORDER BY rowid LIMIT 4");
    if (others.RowCount() == 0)
        return;
    // A single table of ours in the file makes it ours, whatever else it holds.
    for (const NeededTable& table : NeededTables())
        if (Db_.HasTable(table.Name))
            return;
    std::string names;
    for (int i = 0; !others.AtEnd() && i < 3; others.MoveNext(), ++i)
        names += (names.empty() ? "" : ", ") + others.AsText("name");
    // RowCount is at most 4 here, so this holds exactly when a fourth object exists: t1, t2, t3
    // and t4 show as "t1, t2, t3, ...".
    if (others.RowCount() > 3)
        names += ", ...";
    throw ESQLiteException("\"" + Db_.Path().string() +
                           "\" is not a gallery database of Picturon: it holds another "
                           "program's data (" +
                           names +
                           ") and no galleries. Nothing was added to it. Move it away, and "
                           "Picturon makes a new gallery database there.");
}

void GalleryStore::CheckTables() {
    // A table of the same name that another program made would fail at every use, with
    // messages that do not say which file is wrong.
    for (const NeededTable& table : NeededTables()) {
        auto columns = Db_.Query("SELECT name, type FROM pragma_table_info(?)", {table.Name});
        if (columns.RowCount() == 0)
            continue; // missing: it is made
        std::map<std::string, std::string> types;
        for (; !columns.AtEnd(); columns.MoveNext())
            types[ToLowerAscii(columns.AsText("name"))] = columns.AsText("type");
        for (const NeededColumn& column : table.Columns) {
            const auto found = types.find(ToLowerAscii(column.Name));
            // An empty Type ("" makes *column.Type false) accepts any declared type. Otherwise
            // "blob" matches "BLOB", but a different declared text such as "VARCHAR(20)" for
            // Settings is rejected.
            if (found == types.end() ||
                (*column.Type && !EqualsIgnoreCase(found->second, column.Type)))
                throw ESQLiteException(
                    "\"" + Db_.Path().string() +
                    "\" is not a gallery database of Picturon: its table " + table.Name +
                    " has no column " + column.Name +
                    (*column.Type ? std::string(" of type ") + column.Type : "") + ".");
        }
    }
}

bool GalleryStore::HasProjectTable() {
    return Db_.HasTable("PROJECT");
}

std::vector<GalleryListEntry> GalleryStore::SelectGalleries() {
    // Counts each gallery's pictures in a subquery. There is no ORDER BY, so galleries come in
    // whatever order SQLite returns them.
    auto table = Db_.Query("SELECT Id, Name, (SELECT count(*) FROM Pics WHERE ProjectId = "
                           "Project.Id) AS Pictures FROM Project");
    std::vector<GalleryListEntry> galleries;
    for (; !table.AtEnd(); table.MoveNext())
        // The Id stays byte for byte: it is the key every later statement binds.
        galleries.push_back({table.AsText("Id"), TextFromLegacyFile(table.AsText("Name")),
                             static_cast<int>(table.AsInteger("Pictures"))});
    return galleries;
}

// PROJECT's Id is its primary key, so a second gallery with the same Id is rejected by SQLite.
// Settings stays NULL until StoreGallerySettings, so LoadGallerySettings gives none for a new
// gallery.
void GalleryStore::InsertGallery(std::string_view id, std::string_view name) {
    CheckGalleryName(name);
    Db_.Execute("INSERT INTO Project(Id, Name) VALUES(?, ?)", {id, name});
}

void GalleryStore::RenameGallery(std::string_view id, std::string_view name) {
    CheckGalleryName(name);
    // An unknown Id changes no row and raises no error.
    Db_.Execute("UPDATE Project SET Name = ? WHERE Id = ?", {name, id});
}

// The pictures and the gallery row go together or not at all. When the digest triggers exist, they
// also drop the digests of the deleted pictures.
void GalleryStore::DeleteGallery(std::string_view id) {
    TSQLiteTransaction transaction(Db_);
    Db_.Execute("DELETE FROM Pics WHERE ProjectId = ?", {id});
    Db_.Execute("DELETE FROM Project WHERE Id = ?", {id});
    transaction.Commit();
}

bool GalleryStore::GalleryExists(std::string_view id) {
    return Db_.Query("SELECT Id FROM Project WHERE Id = ?", {id}).RowCount() > 0;
}

std::optional<std::string> GalleryStore::LoadGallerySettings(std::string_view id) {
    auto table = Db_.Query("SELECT Id, Settings FROM Project WHERE Id = ?", {id});
    if (table.RowCount() == 0)
        return std::nullopt;
    // The blob goes through the same legacy-text conversion as gallery names.
    const auto settings = OptionalBlob(table, "Settings");
    return settings ? std::optional<std::string>(TextFromLegacyFile(*settings)) : std::nullopt;
}

void GalleryStore::StoreGallerySettings(std::string_view id, std::string_view settings) {
    // The settings are stored as a blob. An unknown Id changes nothing.
    Db_.StoreBlob("UPDATE Project SET Settings = ? WHERE Id = ?", settings, {id});
}

std::vector<PreviewThumb> GalleryStore::PreviewThumbs(std::string_view id) {
    // Thumbnails come ordered by Num, and a NULL thumbnail becomes none rather than empty bytes.
    auto table = Db_.Query("SELECT Thumb, Num FROM Pics WHERE ProjectId = ? ORDER BY Num", {id});
    std::vector<PreviewThumb> thumbs;
    for (; !table.AtEnd(); table.MoveNext())
        thumbs.push_back({static_cast<int>(table.AsInteger("Num")), OptionalBlob(table, "Thumb")});
    return thumbs;
}

void GalleryStore::StorePictureRow(std::string_view id, int num, std::string_view pic,
                                   std::string_view thumb) {
    // One statement: a row never exists without its picture.
    Db_.Execute("INSERT INTO Pics(ProjectId, Num, Format, Thumb, Pic) VALUES(?, ?, 'jpg', ?, ?) "
                "ON CONFLICT(ProjectId, Num) DO UPDATE SET Format = excluded.Format, "
                "Thumb = excluded.Thumb, Pic = excluded.Pic",
                {id, std::int64_t{num}, SqlBlob{thumb}, SqlBlob{pic}});
}

void GalleryStore::StorePictureBlobs(std::string_view id, int num, std::string_view pic,
                                     std::string_view thumb) {
    // Changes nothing when the row does not exist; use StorePictureRow to create one.
    Db_.Execute("UPDATE Pics SET Pic = ?, Thumb = ? WHERE ProjectId = ? AND Num = ?",
                {SqlBlob{pic}, SqlBlob{thumb}, id, std::int64_t{num}});
}

bool GalleryStore::PictureNumberTaken(std::string_view id, int num) {
    return Db_.Query("SELECT Num FROM Pics WHERE ProjectId = ? AND Num = ?",
                     {id, std::int64_t{num}})
               .RowCount() > 0;
}

// Tells a missing row (none) apart from a row whose thumbnail is NULL (an empty string).
std::optional<std::string> GalleryStore::CellThumb(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Thumb FROM Pics WHERE ProjectId = ? AND Num = ?",
                           {id, std::int64_t{num}});
    if (table.RowCount() == 0)
        return std::nullopt;
    return OptionalBlob(table, "Thumb").value_or(std::string());
}

int GalleryStore::PictureCount(std::string_view id) {
    auto table = Db_.Query("SELECT count(*) AS Pictures FROM Pics WHERE ProjectId = ?", {id});
    return static_cast<int>(table.AsInteger("Pictures"));
}

int GalleryStore::HighestPictureNumber(std::string_view id) {
    auto table =
        Db_.Query("SELECT ifnull(max(Num), 0) AS Highest FROM Pics WHERE ProjectId = ?", {id});
    return static_cast<int>(table.AsInteger("Highest"));
}

std::optional<PictureRow> GalleryStore::SelectPicture(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Num, Thumb, Pic FROM Pics WHERE ProjectId = ? AND Num = ?",
                           {id, std::int64_t{num}});
    if (table.RowCount() == 0)
        return std::nullopt;
    return PictureRow{static_cast<int>(table.AsInteger("Num")),
                      OptionalBlob(table, "Thumb").value_or(std::string()),
                      OptionalBlob(table, "Pic").value_or(std::string())};
}

void GalleryStore::DeletePicture(std::string_view id, int num) {
    // Deleting a number that holds no row changes nothing.
    Db_.Execute("DELETE FROM Pics WHERE Num = ? AND ProjectId = ?", {std::int64_t{num}, id});
}

std::optional<std::string> GalleryStore::PictureForPage(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Pic, Num FROM Pics WHERE ProjectId = ? AND Num = ?",
                           {id, std::int64_t{num}});
    if (table.RowCount() == 0)
        return std::nullopt;
    return OptionalBlob(table, "Pic").value_or(std::string());
}

// Unlike CellThumb, this returns an empty string both for a missing row and for a NULL thumbnail.
std::string GalleryStore::ThumbForPage(std::string_view id, int num) {
    auto table = Db_.Query("SELECT Thumb, Num FROM Pics WHERE ProjectId = ? AND Num = ?",
                           {id, std::int64_t{num}});
    if (table.RowCount() == 0)
        return {};
    return OptionalBlob(table, "Thumb").value_or(std::string());
}

// The row is copied with its texts and then deleted, in one transaction, so a picture is never in
// both tables or in neither. CutId, an INTEGER PRIMARY KEY, is assigned by SQLite. A number that
// holds no picture makes the copy insert nothing and the delete remove nothing.
void GalleryStore::CutPicture(std::string_view id, int num,
                              const std::array<std::string, 2>& titles,
                              const std::array<std::string, 2>& descriptions) {
    TSQLiteTransaction transaction(Db_);
    Db_.Execute("INSERT INTO CUTPICS(ProjectId, Num, Thumb, Pic, Title1, Title2, Description1, "
                "Description2) SELECT ProjectId, Num, Thumb, Pic, ?, ?, ?, ? FROM Pics "
                "WHERE ProjectId = ? AND Num = ?",
                {titles[0], titles[1], descriptions[0], descriptions[1], id, std::int64_t{num}});
    DeletePicture(id, num);
    transaction.Commit();
}

// Takes the row with the highest CutId. The struct's fields are in the order Pic then Thumb, the
// reverse of the query's columns, so they are filled by name.
std::optional<CutPictureRow> GalleryStore::LatestCutPicture() {
    auto table = Db_.Query("SELECT CutId, Thumb, Pic, Title1, Title2, Description1, Description2 "
                           "FROM CUTPICS ORDER BY CutId DESC LIMIT 1");
    if (table.RowCount() == 0)
        return std::nullopt;
    return CutPictureRow{table.AsInteger("CutId"),
                         OptionalBlob(table, "Pic").value_or(std::string()),
                         OptionalBlob(table, "Thumb").value_or(std::string()),
                         {table.AsText("Title1"), table.AsText("Title2")},
                         {table.AsText("Description1"), table.AsText("Description2")}};
}

void GalleryStore::DeleteCutPicture(std::int64_t cutId) {
    Db_.Execute("DELETE FROM CUTPICS WHERE CutId = ?", {cutId});
}

int GalleryStore::CutPictureCount() {
    return static_cast<int>(Db_.Query("SELECT count(*) AS Cut FROM CUTPICS").AsInteger("Cut"));
}

} // namespace picturon
