/*
 * Tests the SQLite wrapper: opening or creating a file, the error texts it raises and their German
 * translations, typed reads from query results, bound texts and blobs, nested transactions,
 * waiting for another connection's write lock, and refusing writes once damage is found. ErrorOf
 * turns a thrown ESQLiteException into its message, so one table of actions and expected texts can
 * check many failures. Each fixture test gets its own database in a temporary folder.
 */
#include "SQLiteDatabase.h"

#include "Errors.h"
#include "FileDamage.h"
#include "GalleryDatabase.h"
#include "MessageTranslation.h"
#include "TempDir.h"
#include "TranslationScript.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace picturon;

namespace {

// A message as the German window shows it.
std::string German(const std::string& message) {
    // Reads the German script from the source tree on every call, so the checks use the shipped
    // translations.
    return TranslateMessage(
        TranslationScript::FromFile(PICTURON_SOURCE_DIR "/resources/LScripts/German.lng"), message);
}

// Exceptions of other types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ESQLiteException& e) {
        return e.what();
    }
    return "(no error)";
}

class SQLiteDatabaseTest : public testing::Test {
protected:
    // Declared before db so the folder exists when the database opens and is removed only after db
    // is closed.
    TempDir dir;
    TSQLiteDatabase db{dir / "test.db"};
};

} // namespace

TEST(SQLiteOpen, CreatesAMissingFile) {
    TempDir dir;
    TSQLiteDatabase db(dir / "new.db");
    db.Execute("CREATE TABLE T(a)");
    EXPECT_TRUE(std::filesystem::exists(dir / "new.db"));
    // HasTable matches table names regardless of letter case.
    EXPECT_TRUE(db.HasTable("t"));
    EXPECT_FALSE(db.HasTable("missing"));
}

TEST(SQLiteOpen, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
    TempDir dir;
    const auto path = dir / "Picturon.db";
    const std::string text = "These are my notes, not a database.\n" + std::string(5000, 'x');
    WriteFile(path, text);
    const std::string message = ErrorOf([&] { TSQLiteDatabase db(path); });
    EXPECT_EQ(message, "The gallery database \"" + path.string() +
                           "\" is damaged or is no gallery database (file is not a database).");
    // Only the wrapper's text is translated; the engine's text in parentheses stays English.
    EXPECT_EQ(German(message), "Die Galerie-Datenbank \"" + path.string() +
                                   "\" ist beschädigt oder keine Galerie-Datenbank (file is not a "
                                   "database).");
    // Comparing the bytes shows the refused open wrote nothing.
    EXPECT_EQ(ReadFile(path), text);
}

TEST(SQLiteOpen, AFolderThatDoesNotExistNamesThePathAndWhatToCheck) {
    TempDir dir;
    const auto path = dir / "missing" / "Picturon.db";
    const std::string message = ErrorOf([&] { TSQLiteDatabase db(path); });
    EXPECT_EQ(message, "The gallery database \"" + path.string() +
                           "\" cannot be opened. Check that its folder exists and that you may "
                           "read and write there (unable to open database file).");
    EXPECT_TRUE(German(message).starts_with("Die Galerie-Datenbank \"" + path.string() +
                                            "\" kann nicht geöffnet werden. Prüfen Sie"))
        << German(message);
}

TEST_F(SQLiteDatabaseTest, FailuresCarryTheWrapperTexts) {
    db.Execute("CREATE TABLE T(Id VARCHAR(20) PRIMARY KEY, B BLOB)");
    db.Execute("INSERT INTO T(Id) VALUES('a')");
    // Errors found while preparing read "Error executing SQL", and errors found while stepping
    // read "Error executing SQL statement". SQL that prepares to no statement, such as empty text,
    // a comment or a blank, gives the bare prepare message. Execute refuses statements that return
    // rows, and StoreBlob needs a ? marker and a non-empty blob.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { db.Execute("SELEC nonsense"); },
         "Error executing SQL \"SELEC nonsense\" : near \"SELEC\": syntax error"},
        {[&] { db.Execute(""); }, "Could not prepare SQL statement"},
        {[&] { db.Execute("-- only a comment"); }, "Could not prepare SQL statement"},
        {[&] { db.Execute("SELECT 1"); },
         "Error executing SQL statement \"SELECT 1\" : another row available"},
        {[&] { db.Execute("INSERT INTO T(Id) VALUES('a')"); },
         "Error executing SQL statement \"INSERT INTO T(Id) VALUES('a')\" : UNIQUE constraint "
         "failed: T.Id"},
        {[&] { db.Query("SELECT * FROM Missing"); },
         "Error executing SQL \"SELECT * FROM Missing\" : no such table: Missing"},
        {[&] { db.Query(" "); }, "Could not prepare SQL statement"},
        {[&] { db.StoreBlob("UPDATE T SET B = 1", "x"); }, "SQL must include a ? parameter"},
        {[&] { db.StoreBlob("UPDATE X SET B = ?", "x"); },
         "Could not prepare SQL statement \"UPDATE X SET B = ?\" : no such table: X"},
        {[&] { db.StoreBlob("UPDATE T SET B = ?", ""); }, "Error getting memory to save blob"},
        {[&] { db.StoreBlob("SELECT ?", "x"); },
         "Error executing SQL statement \"SELECT ?\" : another row available"},
    };
    for (const auto& [action, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(ErrorOf(action), expected);
    }
    // The failed duplicate insert left the single row alone.
    EXPECT_EQ(db.Query("SELECT Id FROM T").RowCount(), 1); // the failed insert left nothing
}

TEST_F(SQLiteDatabaseTest, ColumnsAreTypedByTheirDeclaration) {
    db.Execute("CREATE TABLE T(I INTEGER, F BOOLEAN, R REAL, N NUMERIC, V VARCHAR(4), B BLOB)");
    db.Execute("INSERT INTO T VALUES('12', 1, 2.5, 7, 42, x'00FF')");
    db.Execute("INSERT INTO T VALUES(NULL, NULL, NULL, NULL, NULL, x'')");
    auto t = db.Query("SELECT I, F, R, N, V, B, 1+1 AS E, 'x' AS S FROM T");
    ASSERT_EQ(t.RowCount(), 2);
    EXPECT_EQ(t.AsInteger("i"), 12);
    EXPECT_EQ(t.AsInteger("F"), 1);
    // The REAL 2.5 reads as 2 through AsInteger and as "2.5" through AsText.
    EXPECT_EQ(t.AsInteger("R"), 2);
    EXPECT_EQ(t.AsText("R"), "2.5");
    EXPECT_EQ(t.AsText("V"), "42");
    EXPECT_EQ(t.AsText("I"), "12");
    // Expression columns have no declared type and still read, E as an integer and S as text.
    EXPECT_EQ(t.AsInteger("E"), 2);
    EXPECT_EQ(t.AsText("S"), "x");
    EXPECT_EQ(*t.AsBlob("B"), std::string_view("\0\xFF", 2));
    // V is refused as an integer although it holds 42, because it is declared VARCHAR.
    EXPECT_EQ(ErrorOf([&] { t.AsInteger("V"); }), "Not an integer or numeric field");
    EXPECT_EQ(ErrorOf([&] { t.AsInteger("B"); }), "Not an integer or numeric field");
    EXPECT_EQ(ErrorOf([&] { t.AsBlob("V"); }), "Not a Blob field");
    EXPECT_EQ(ErrorOf([&] { t.ColumnIndex("Nope"); }), "Field not found in dataset: Nope");

    // On the second row NULLs read as 0 and as empty text, and the empty blob x'' reads as no blob
    // at all.
    t.MoveNext();
    EXPECT_EQ(t.AsInteger("I"), 0);
    EXPECT_EQ(t.AsText("V"), "");
    EXPECT_FALSE(t.AsBlob("B").has_value());

    t.MoveNext();
    EXPECT_TRUE(t.AtEnd());
    // Moving past the end again keeps AtEnd true, and reading there raises.
    t.MoveNext();
    EXPECT_TRUE(t.AtEnd());
    EXPECT_EQ(ErrorOf([&] { t.AsText("I"); }), "Table is at End of File");

    auto empty = db.Query("SELECT I FROM T WHERE 0");
    EXPECT_TRUE(empty.AtEnd());
    // An empty result cannot name its columns, so the lookup fails with a message of its own.
    EXPECT_EQ(ErrorOf([&] { empty.ColumnIndex("I"); }), "Field I Not found. Empty dataset");
}

TEST_F(SQLiteDatabaseTest, BoundTextsAndBlobsArriveUnchanged) {
    db.Execute("CREATE TABLE T(A VARCHAR(50), B BLOB)");
    // The text holds quotes, commas and SQL fragments; bound as a parameter, it must come back
    // verbatim and leave the table intact.
    const std::string name = "Name \"with\" 'quotes', commas (and) ; DROP TABLE T; --";
    db.Execute("INSERT INTO T(A) VALUES(?)", {name});
    std::string blob(100000, '\0');
    // The pattern i * 7 wraps modulo 256 and contains zero bytes, so a blob cut at a NUL would
    // show.
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<char>(i * 7);
    db.StoreBlob("UPDATE T SET B = ?", blob);
    auto t = db.Query("SELECT A, B FROM T");
    EXPECT_EQ(t.AsText("A"), name);
    EXPECT_EQ(*t.AsBlob("B"), blob);
}

TEST_F(SQLiteDatabaseTest, DoubleQuotesNameColumnsAndNeverMakeTexts) {
    db.Execute("CREATE TABLE T(Id TEXT, Name TEXT)");
    db.Execute("INSERT INTO T VALUES('Id', 'x')");
    // With double-quoted texts allowed, "Id" = "Id" would match every row.
    EXPECT_THROW(db.Query("SELECT Name FROM T WHERE Id = \"Unknown\""), ESQLiteException);
    EXPECT_EQ(db.Query("SELECT Name FROM T WHERE Id = ?", {std::string_view("Id")}).RowCount(), 1);
}

TEST_F(SQLiteDatabaseTest, ATransactionKeepsAllOrNothing) {
    db.Execute("CREATE TABLE T(a INTEGER PRIMARY KEY)");
    const auto count = [&] { return db.Query("SELECT count(*) AS n FROM T").AsInteger("n"); };
    {
        // The inner transaction nests in the outer one; leaving it without Commit undoes only row
        // 2, and the outer commit keeps row 1.
        TSQLiteTransaction outer(db);
        db.Execute("INSERT INTO T VALUES(?)", {std::int64_t{1}});
        {
            TSQLiteTransaction inner(db);
            db.Execute("INSERT INTO T VALUES(2)");
            // inner is left without a commit: only its insert is undone
        }
        outer.Commit();
    }
    EXPECT_EQ(count(), 1);
    try {
        TSQLiteTransaction failing(db);
        db.Execute("INSERT INTO T VALUES(3)");
        // The duplicate key throws before Commit, so leaving the scope also undoes row 3; the
        // catch swallows the error so the count can be checked.
        db.Execute("INSERT INTO T VALUES(1)"); // fails
        failing.Commit();
    } catch (const ESQLiteException&) {
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(SQLiteDatabaseTest, ASecondConnectionWaitsForAWriterAndReportsBusyAfterTheWait) {
    db.Execute("CREATE TABLE T(a)");
    // The second argument gives this connection a short wait of 200, too short for db's open write
    // transaction.
    TSQLiteDatabase other(dir / "test.db", 200);
    {
        TSQLiteTransaction writing(db);
        db.Execute("INSERT INTO T VALUES(1)");
        try {
            TSQLiteTransaction waiting(other);
            FAIL() << "the write lock was granted twice";
        } catch (const EDatabaseBusy& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The gallery database \"" + (dir / "test.db").string() +
                          "\" is busy: another program is writing to it. Try again in a moment.");
        }
        // Commits the writer 50 ms later on another thread while patient, with a wait of 5000,
        // blocks for the lock; the join keeps writing alive until its commit has run.
        std::thread commitSoon([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            writing.Commit();
        });
        TSQLiteDatabase patient(dir / "test.db", 5000);
        TSQLiteTransaction after(patient);
        patient.Execute("INSERT INTO T VALUES(2)");
        after.Commit();
        commitSoon.join();
    }
    // Both committed rows are visible to the connection that gave up earlier.
    EXPECT_EQ(other.Query("SELECT count(*) AS n FROM T").AsInteger("n"), 2);
}

TEST(SQLiteDamage, OnceTheEngineFindsDamageNothingMoreIsWritten) {
    TempDir dir;
    const auto path = dir / "Picturon.db";
    // Builds a gallery with two entries, then corrupts the middle of the file and keeps its bytes
    // for the final comparison.
    MakeGalleryDatabase(path, {"Lake", "Harbour"});
    DamageMiddle(path);
    const std::string damaged = ReadFile(path);
    TSQLiteDatabase db(path);
    // Comparing each picture with its thumbnail reads far enough into the file to reach the
    // damage.
    const std::string found =
        ErrorOf([&] { db.Query("SELECT Num, length(Pic) AS n FROM Pics WHERE Pic <> Thumb"); });
    EXPECT_NE(found.find("is damaged"), std::string::npos) << found;
    // Once damage is seen, writes through Execute and StoreBlob raise EDatabaseDamaged, reads
    // still run, and the file stays byte for byte as it was.
    EXPECT_TRUE(db.DamageSeen());
    EXPECT_THROW(db.Execute("INSERT INTO Project(Id, Name) VALUES('9.9', 'Refused')"),
                 EDatabaseDamaged);
    EXPECT_THROW(db.StoreBlob("UPDATE Project SET Settings = ?", "refused"), EDatabaseDamaged);
    EXPECT_EQ(db.Query("SELECT count(*) AS n FROM Project").AsInteger("n"), 2); // reads go on
    EXPECT_EQ(ReadFile(path), damaged);
}
