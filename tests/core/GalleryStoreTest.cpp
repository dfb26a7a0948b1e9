/*
 * Tests GalleryStore, the SQL layer over a SQLite file with a Project table of galleries (Id,
 * Name, Settings) and a PICS table keyed by ProjectId and Num. Each fixture test gets a fresh file
 * in its own TempDir, opened by db, with EnsureTables already run through a store that works on
 * that database. Tests cover creating and repairing the schema, gallery and picture rows, noting
 * digests only when no other write came between, ids that look like SQL, conversion of
 * Windows-1252 texts, and refusing files that belong to another program or are damaged.
 */
#include "GalleryStore.h"

#include "Errors.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <map>

using namespace picturon;

namespace {

class GalleryStoreTest : public testing::Test {
protected:
    // Runs after all members are built, so the tables exist before every test body.
    GalleryStoreTest() { store.EnsureTables(); }

    void AddPicture(const std::string& id, int num) {
        store.StorePictureRow(id, num, "pic " + id + " " + std::to_string(num),
                              "thumb " + id + " " + std::to_string(num));
    }

    TempDir dir;
    // Declaration order matters: the directory exists before the file is opened, and the database
    // is open before the store is built on it.
    TSQLiteDatabase db{dir / "Picturon.db"};
    GalleryStore store{db};
};

} // namespace

TEST_F(GalleryStoreTest, CreatesBothTablesOnceWithTheirColumns) {
    EXPECT_TRUE(store.HasProjectTable());
    // A newly created file gets pages of 65536 bytes; an existing file keeps its own size (4096 in
    // AMissingPictureTableIsCreated).
    EXPECT_EQ(db.Query("PRAGMA page_size").AsInteger("page_size"), 65536);
    // A second EnsureTables on a complete schema changes nothing, and the PICS definition is
    // compared character for character.
    store.EnsureTables(); // a second start creates nothing
    auto pics = db.Query("SELECT sql FROM sqlite_master WHERE name = 'PICS'");
    EXPECT_EQ(pics.AsText("sql"), "CREATE TABLE PICS(ProjectId VARCHAR(20), Num INTEGER, Format "
                                  "VARCHAR(4), Thumb BLOB, Pic BLOB, Exif BLOB, PRIMARY "
                                  "KEY(ProjectId,Num))");
}

TEST_F(GalleryStoreTest, GalleriesAreListedInCreationOrderWithNamesUnchanged) {
    const std::string odd = "Trip \"2024\", (part 1)";
    // Ids are written with a point or a comma; galleries come back in insertion order, not sorted
    // by id or by name.
    store.InsertGallery("45352.5", odd);
    store.InsertGallery("45352,75", "Same");
    store.InsertGallery("45353.1", "Same");
    const auto galleries = store.SelectGalleries();
    ASSERT_EQ(galleries.size(), 3u);
    EXPECT_EQ(galleries[0].Id, "45352.5");
    EXPECT_EQ(galleries[0].Name, odd);
    EXPECT_EQ(galleries[1].Id, "45352,75");
    EXPECT_EQ(galleries[2].Name, "Same");

    store.RenameGallery("45352,75", "Renamed, \"really\"");
    EXPECT_EQ(store.SelectGalleries()[1].Name, "Renamed, \"really\"");
    EXPECT_EQ(store.SelectGalleries()[2].Name, "Same");
}

TEST_F(GalleryStoreTest, ADuplicateIdInsertsNothing) {
    store.InsertGallery("1.5", "First");
    // Id is the primary key: the duplicate raises ESQLiteException and the first row keeps its
    // name.
    EXPECT_THROW(store.InsertGallery("1.5", "Second"), ESQLiteException);
    ASSERT_EQ(store.SelectGalleries().size(), 1u);
    EXPECT_EQ(store.SelectGalleries()[0].Name, "First");
}

TEST_F(GalleryStoreTest, SettingsAreNullUntilStored) {
    store.InsertGallery("1.5", "G");
    EXPECT_FALSE(store.LoadGallerySettings("1.5").has_value());
    store.StoreGallerySettings("1.5", "\r\n[Gallery]\r\nLastPage=2\r\n");
    EXPECT_EQ(store.LoadGallerySettings("1.5"), "\r\n[Gallery]\r\nLastPage=2\r\n");
    // An update that matches no row is silent and inserts nothing.
    store.StoreGallerySettings("9.9", "ignored"); // no row matches
    EXPECT_FALSE(store.LoadGallerySettings("9.9").has_value());
    EXPECT_EQ(store.SelectGalleries().size(), 1u);
}

TEST_F(GalleryStoreTest, PictureStatementsSelectTheRightRows) {
    store.InsertGallery("1.5", "A");
    store.InsertGallery("2,5", "B");
    // Numbers are stored out of order to check the sorting of the queries below.
    for (int num : {13, 1, 72})
        AddPicture("1.5", num);
    AddPicture("2,5", 1);

    EXPECT_TRUE(store.PictureNumberTaken("1.5", 13));
    EXPECT_FALSE(store.PictureNumberTaken("1.5", 2));
    EXPECT_EQ(store.CellThumb("1.5", 13), "thumb 1.5 13");
    EXPECT_FALSE(store.CellThumb("1.5", 14).has_value());
    EXPECT_EQ(store.PictureCount("1.5"), 3);
    EXPECT_EQ(store.HighestPictureNumber("1.5"), 72);
    // A gallery with no pictures reports 0 as its highest number.
    EXPECT_EQ(store.HighestPictureNumber("none"), 0);
    EXPECT_EQ(store.PictureCount("2,5"), 1);
    EXPECT_EQ(store.PictureForPage("2,5", 1), "pic 2,5 1");
    // No picture row answers page 2 of this gallery, so nothing is returned.
    EXPECT_FALSE(store.PictureForPage("2,5", 2).has_value());
    EXPECT_EQ(store.ThumbForPage("1.5", 72), "thumb 1.5 72");

    const auto row = store.SelectPicture("1.5", 72);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Num, 72);
    EXPECT_EQ(row->Pic, "pic 1.5 72");
    EXPECT_EQ(row->Thumb, "thumb 1.5 72");
    EXPECT_FALSE(store.SelectPicture("1.5", 71).has_value());

    // Preview thumbs come back sorted by Num: 1, 13, 72.
    const auto thumbs = store.PreviewThumbs("1.5");
    ASSERT_EQ(thumbs.size(), 3u);
    EXPECT_EQ(thumbs[0].Num, 1);
    EXPECT_EQ(thumbs[1].Num, 13);
    EXPECT_EQ(thumbs[2].Num, 72);
    EXPECT_EQ(thumbs[2].Thumb, "thumb 1.5 72");

    // Storing under an existing (ProjectId, Num) replaces the row, so the count stays 3.
    store.StorePictureRow("1.5", 1, "new pic", "new thumb"); // replaces
    EXPECT_EQ(store.SelectPicture("1.5", 1)->Pic, "new pic");
    EXPECT_EQ(store.PictureCount("1.5"), 3);
    store.DeletePicture("1.5", 13);
    EXPECT_EQ(store.PictureCount("1.5"), 2);

    // Deleting a gallery removes its picture rows as well and leaves the other gallery's row.
    store.DeleteGallery("1.5");
    EXPECT_EQ(store.PictureCount("1.5"), 0);
    EXPECT_EQ(store.PictureCount("2,5"), 1);
    ASSERT_EQ(store.SelectGalleries().size(), 1u);
    EXPECT_EQ(store.SelectGalleries()[0].Id, "2,5");
}

// NoteDigests writes the digests only if the database change count still equals the value taken
// before they were read; it returns whether it wrote them.
TEST_F(GalleryStoreTest, DigestsAreNotedOnlyWhenNothingChangedSinceTheyWereRead) {
    AddPicture("1.5", 1);
    AddPicture("1.5", 2);
    const auto digestsRead = [&] {
        std::map<int, std::string> digests;
        for (const int num : {1, 2}) {
            const auto picture = store.PictureWithDigest("1.5", num);
            EXPECT_FALSE(picture->Noted);
            digests[num] = picture->Digest;
        }
        return digests;
    };
    // Another program writes between the reading and the noting: nothing is vouched for.
    std::int64_t since = store.ChangeCount();
    auto digests = digestsRead();
    {
        // A second connection in its own scope is closed before NoteDigests runs.
        TSQLiteDatabase other(dir / "Picturon.db");
        other.Execute("UPDATE Pics SET Pic = 'changed' WHERE Num = 2");
    }
    // Even picture 1, which did not change, gets no digest: one foreign write voids the whole
    // batch.
    EXPECT_FALSE(store.NoteDigests("1.5", digests, since));
    EXPECT_FALSE(store.PictureStates("1.5").at(1).Digest);

    since = store.ChangeCount();
    digests = digestsRead();
    // Nothing was written after the count was taken, so the digests are noted and picture 1 now
    // reads as noted.
    EXPECT_TRUE(store.NoteDigests("1.5", digests, since));
    EXPECT_EQ(store.PictureStates("1.5").at(2).Digest, digests[2]);
    EXPECT_TRUE(store.PictureWithDigest("1.5", 1)->Noted);
}

TEST_F(GalleryStoreTest, ARowWithoutBlobsReadsAsEmpty) {
    store.InsertGallery("1.5", "A");
    // A row with NULL Thumb and Pic, as a damaged file could hold.
    db.Execute("INSERT INTO Pics(ProjectId, Num, Format) VALUES('1.5', 4, 'jpg')");
    // CellThumb and SelectPicture read a NULL blob as empty text, while PreviewThumbs keeps it as
    // a missing value.
    EXPECT_EQ(store.CellThumb("1.5", 4), "");
    EXPECT_EQ(store.SelectPicture("1.5", 4)->Pic, "");
    EXPECT_FALSE(store.PreviewThumbs("1.5")[0].Thumb.has_value());
    // Replacing the row keeps its Format column, which StorePictureRow does not set.
    store.StorePictureRow("1.5", 4, "pic", "thumb"); // a damaged row can be replaced
    EXPECT_EQ(store.SelectPicture("1.5", 4)->Pic, "pic");
    auto format = db.Query("SELECT Format FROM Pics");
    EXPECT_EQ(format.AsText("Format"), "jpg");
}

// Ids come from the database file and gallery data files: none of them may change
// what a statement does.
TEST_F(GalleryStoreTest, HostileIdsReachOnlyTheirOwnRows) {
    // Column names, quotes, SQL text and a line break; each must be bound as a value, never
    // spliced into a statement.
    const std::string hostile[] = {"ProjectId", "Id", "a\"b", "x' OR '1'='1", "1\n2", "Num"};
    store.InsertGallery("1.5", "Bystander");
    AddPicture("1.5", 1);
    for (const std::string& id : hostile) {
        SCOPED_TRACE(id);
        // Every statement is run with the odd id; after each round the bystander gallery and its
        // picture must be intact.
        store.InsertGallery(id, "Hostile"); // a name is one line, an Id need not be
        AddPicture(id, 2);
        store.StoreGallerySettings(id, "[Gallery]\r\n");
        EXPECT_EQ(store.PictureCount(id), 1);
        EXPECT_EQ(store.LoadGallerySettings(id), "[Gallery]\r\n");
        store.RenameGallery(id, "Renamed");
        store.DeletePicture(id, 2);
        store.DeleteGallery(id);
        EXPECT_FALSE(store.GalleryExists(id));
        ASSERT_EQ(store.SelectGalleries().size(), 1u);
        EXPECT_EQ(store.SelectGalleries()[0].Name, "Bystander");
        EXPECT_EQ(store.PictureCount("1.5"), 1);
    }
}

TEST_F(GalleryStoreTest, WindowsTextsAreReadAsUtf8) {
    // "Grüße" and a settings text as the Windows program stored them, in Windows-1252.
    db.Execute("INSERT INTO Project(Id, Name, Settings) VALUES('1.5', ?, ?)",
               {std::string_view("Gr\xfc\xdf"
                                 "e"),
                SqlBlob{"[Pic1]\r\nTitle1=M\xfcnchen\r\n"}});
    EXPECT_EQ(store.SelectGalleries()[0].Name, "Grüße");
    // Both the name and the Settings blob are converted to UTF-8 when read.
    EXPECT_EQ(store.LoadGallerySettings("1.5"), "[Pic1]\r\nTitle1=München\r\n");
}

TEST(GalleryStoreRepair, AMissingPictureTableIsCreated) {
    TempDir dir;
    TSQLiteDatabase db(dir / "Picturon.db");
    // A file with only the gallery table, as an older file might hold; the missing PICS table is
    // added and the gallery kept.
    db.Execute("CREATE TABLE PROJECT(Id VARCHAR(20) PRIMARY KEY, Name VARCHAR(50), Settings BLOB)");
    db.Execute("INSERT INTO Project(Id, Name) VALUES('1.5', 'Kept')");
    GalleryStore store(db);
    store.EnsureTables();
    EXPECT_TRUE(db.HasTable("PICS"));
    EXPECT_EQ(store.SelectGalleries()[0].Name, "Kept");
    store.StorePictureRow("1.5", 1, "pic", "thumb");
    EXPECT_EQ(store.PictureCount("1.5"), 1);
    // A file in use keeps the size of its pages.
    EXPECT_EQ(db.Query("PRAGMA page_size").AsInteger("page_size"), 4096);
}

TEST(GalleryStoreRepair, AnotherProgramsTablesAndADamagedFileAreRefusedNamingTheFile) {
    // Each case pairs the statements that build a foreign schema with a text the error must
    // contain.
    const std::pair<std::vector<const char*>, const char*> foreign[] = {
        {{"CREATE TABLE PICS(ProjectId, Num TEXT, Format, Thumb BLOB, Pic BLOB)"},
         "its table PICS has no column Num of type INTEGER"},
        {{"CREATE TABLE CUTPICS(CutId INTEGER PRIMARY KEY, Title TEXT)"},
         "its table CUTPICS has no column ProjectId"},
        {{"CREATE TABLE Project(Id, Name, Settings BLOB)", "CREATE TABLE Notes(Text)",
          "CREATE INDEX CutPics ON Notes(Text)"},
         "there is already an index named CUTPICS"},
        {{"CREATE TABLE Notes(Day, Text)", "INSERT INTO Notes VALUES('Monday', 'dentist')"},
         "holds another program's data (Notes) and no galleries. Nothing was added to it."},
        {{"CREATE VIEW Today AS SELECT 1 AS Day"}, "another program's data (Today)"},
    };
    for (const auto& [statements, problem] : foreign) {
        SCOPED_TRACE(statements.back());
        TempDir dir;
        TSQLiteDatabase db(dir / "Picturon.db");
        for (const char* statement : statements)
            db.Execute(statement);
        // The schema's object names before and after show that a refused file gets nothing added.
        const auto schema = [&] {
            return db.Query("SELECT group_concat(name) AS names FROM sqlite_schema").AsText(0);
        };
        const std::string before = schema();
        try {
            GalleryStore(db).EnsureTables();
            FAIL();
        } catch (const ESQLiteException& e) {
            // The message names the path of the refused file.
            EXPECT_NE(std::string(e.what()).find((dir / "Picturon.db").string()), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
        EXPECT_EQ(schema(), before);
    }

    // A schema that spells a table's kind in other letters still holds the table.
    TempDir spelled;
    {
        TSQLiteDatabase db(spelled / "Picturon.db");
        GalleryStore store(db);
        store.EnsureTables();
        store.InsertGallery("1.5", "Kept");
        // writable_schema lets the stored type be respelled as 'Table'; EnsureTables must still
        // see it as a table and keep its row.
        db.Execute("PRAGMA writable_schema = ON");
        db.Execute("UPDATE sqlite_master SET type = 'Table' WHERE name = 'PROJECT'");
    }
    {
        TSQLiteDatabase db(spelled / "Picturon.db");
        GalleryStore store(db);
        store.EnsureTables();
        EXPECT_EQ(store.SelectGalleries().at(0).Name, "Kept");
    }

    // A damaged page of the gallery table is found when it is read.
    TempDir dir;
    const auto path = dir / "Picturon.db";
    int page = 0;
    std::size_t pageSize = 0;
    {
        TSQLiteDatabase db(path);
        GalleryStore(db).EnsureTables();
        db.Execute("INSERT INTO Project(Id, Name) VALUES('1.5', 'Lake')");
        // rootpage is the 1-based number of the table's first page in the file, so its bytes start
        // at (page − 1) × pageSize.
        page = std::stoi(
            db.Query("SELECT rootpage FROM sqlite_master WHERE name = 'PROJECT'").AsText(0));
        pageSize = static_cast<std::size_t>(db.Query("PRAGMA page_size").AsInteger("page_size"));
    }
    std::string bytes = ReadFile(path);
    // The table's first page is overwritten with 0xFF bytes, leaving the rest of the file as it
    // was.
    bytes.replace(static_cast<std::size_t>(page - 1) * pageSize, pageSize,
                  std::string(pageSize, '\xFF'));
    WriteFile(path, bytes);
    TSQLiteDatabase db(path);
    GalleryStore store(db);
    try {
        store.SelectGalleries();
        FAIL();
    } catch (const ESQLiteException& e) {
        // rfind at position 0 checks that the message starts with this text.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "The gallery database \"" + path.string() +
                          "\" is damaged. Picturon offers to restore its last good backup",
                      0),
                  0u)
            << e.what();
    }
}
