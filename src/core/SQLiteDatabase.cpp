/*
 * Wraps the SQLite C API in one connection class, an in-memory result table and a nested
 * transaction guard. Every statement goes through Prepare, RefuseWriteAfterDamage and Bind before
 * it is stepped. Every engine failure goes through RaiseError, which turns it into
 * ESQLiteException, EDatabaseBusy or a message that names the file. Query copies all rows into a
 * TSQLiteTable at once, so the statement is finalized before the caller reads a value. DamageSeen_
 * is shared state: RaiseError, BackupTo and QuickCheck set it on signs of a damaged file, and from
 * then on every statement that would write is refused.
 */
#include "SQLiteDatabase.h"

#include "AsciiText.h"
#include "Errors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace picturon {

namespace {

// Lets a unique_ptr close a connection that is still being set up, so every early throw in the
// constructor or in BackupTo closes it.
struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Finishes a backup that an error leaves half done; BackupTo releases the handle before finishing
// it itself, so it can read the result.
struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

// Chooses how a column is read for every row of a result. A declared type is matched by its
// lower-cased name exactly, so "INTEGER" gives Integer but "INT" or "VARCHAR(20)" give Text. A
// computed column such as count(*) has no declared type, so the storage class of its value in the
// first row decides: an integer there makes the column Integer.
TSQLiteTable::ColumnType TypeOfDeclaration(const char* declared, int firstValueType) {
    using T = TSQLiteTable::ColumnType;
    if (!declared) {
        switch (firstValueType) {
        case SQLITE_INTEGER:
            return T::Integer;
        case SQLITE_FLOAT:
            return T::Float;
        case SQLITE_BLOB:
            return T::Blob;
        default:
            return T::Text;
        }
    }
    const std::string type = ToLowerAscii(declared);
    if (type == "integer" || type == "boolean")
        return T::Integer;
    if (type == "numeric" || type == "float" || type == "double" || type == "real")
        return T::Float;
    if (type == "blob")
        return T::Blob;
    return T::Text;
}

// Converts one cell by the column's type rather than by the value's own storage class, so a text
// stored in an Integer column comes back as the engine's integer conversion of it. NULL is
// monostate in every column type.
TSQLiteTable::Value ReadValue(sqlite3_stmt* statement, int column, TSQLiteTable::ColumnType type) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::monostate{};
    switch (type) {
    case TSQLiteTable::ColumnType::Integer:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case TSQLiteTable::ColumnType::Float:
        return sqlite3_column_double(statement, column);
    case TSQLiteTable::ColumnType::Blob: {
        const void* data = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        // A zero-length blob gives a null pointer; the length is then taken as zero, which AsBlob
        // reports as none.
        return std::string(static_cast<const char*>(data),
                           data ? static_cast<std::size_t>(size) : 0);
    }
    case TSQLiteTable::ColumnType::Text:
        break;
    }
    // Text is read with its exact byte count, so embedded zero bytes are kept.
    const auto* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

// What a result code says about the database file itself; null for other failures.
// What is wrong with the database file and what to do, for the faults of the file rather
// than of a statement; nullptr for those.
const char* FileProblem(int primaryCode, bool opening) {
    switch (primaryCode) {
    // The opening flag selects the advice: at open the file may also be no database at all, while
    // damage found later names the backup in the message.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return opening ? "is damaged or is no gallery database"
                       : "is damaged. Picturon offers to restore its last good backup at the "
                         "next start";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "cannot be written. Check that you may write to the file and its folder";
    case SQLITE_FULL:
        return "cannot be written: the disk is full. Make room on it and try again";
    case SQLITE_IOERR:
        return "cannot be read or written: the disk reported an error";
    case SQLITE_CANTOPEN:
        return "cannot be opened. Check that its folder exists and that you may read and write "
               "there";
    default:
        return nullptr;
    }
}

// The file's fault in words, with the engine's own in brackets.
std::string FileFault(const std::filesystem::path& path, const char* problem, const char* detail) {
    return "The gallery database \"" + path.string() + "\" " + problem + " (" + detail + ").";
}

std::string BusyText(const std::filesystem::path& path) {
    return "The gallery database \"" + path.string() +
           "\" is busy: another program is writing to it. Try again in a moment.";
}

} // namespace

// Stops at the end: once AtEnd is true, further calls leave the cursor there.
void TSQLiteTable::MoveNext() {
    if (!AtEnd())
        ++Cursor_;
}

// Finds a column by name without regard to case, and the first match wins. Names are only filled
// in when the query returned a row, so on an empty result every name lookup throws, even a correct
// one.
int TSQLiteTable::ColumnIndex(std::string_view name) const {
    if (Rows_.empty())
        throw ESQLiteException("Field " + std::string(name) + " Not found. Empty dataset");
    for (std::size_t i = 0; i < ColumnNames_.size(); ++i)
        if (EqualsIgnoreCase(ColumnNames_[i], name))
            return static_cast<int>(i);
    throw ESQLiteException("Field not found in dataset: " + std::string(name));
}

// Every typed reader goes through here, so reading past the last row or outside the columns throws
// rather than touching memory.
const TSQLiteTable::Value& TSQLiteTable::Cell(int column) const {
    if (AtEnd())
        throw ESQLiteException("Table is at End of File");
    if (column < 0 || static_cast<std::size_t>(column) >= ColumnNames_.size())
        throw ESQLiteException("Field not found in dataset: " + std::to_string(column));
    return Rows_[Cursor_][static_cast<std::size_t>(column)];
}

// Renders any value as text: a double with 15 significant digits, so 0.1 gives "0.1" and 1e20
// gives "1e+20"; a blob as its raw bytes; NULL as empty.
std::string TSQLiteTable::AsText(int column) const {
    const Value& value = Cell(column);
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* number = std::get_if<double>(&value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.15g", *number);
        return text;
    }
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

// The column's type decides, not the value: a Text column throws even when it holds digits. A
// Float value is truncated toward zero, so 2.9 gives 2 and -2.9 gives -2; NULL gives 0.
std::int64_t TSQLiteTable::AsInteger(int column) const {
    const Value& value = Cell(column);
    const ColumnType type = ColumnTypes_[static_cast<std::size_t>(column)];
    if (type != ColumnType::Integer && type != ColumnType::Float)
        throw ESQLiteException("Not an integer or numeric field");
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* number = std::get_if<double>(&value))
        return static_cast<std::int64_t>(std::trunc(*number));
    return 0;
}

std::optional<std::string_view> TSQLiteTable::AsBlob(int column) const {
    const Value& value = Cell(column);
    // The column's type is checked, not the value's, so a text column cannot be read as a blob.
    if (ColumnTypes_[static_cast<std::size_t>(column)] != ColumnType::Blob)
        throw ESQLiteException("Not a Blob field");
    const auto* bytes = std::get_if<std::string>(&value);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return std::string_view(*bytes);
}

TSQLiteDatabase::TSQLiteDatabase(const std::filesystem::path& path, int busyWaitMilliseconds,
                                 DatabaseAccess access)
    : Path_(path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                   access == DatabaseAccess::ReadOnly
                                       ? SQLITE_OPEN_READONLY
                                       : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    Connection connection(raw);
    const auto openError = [&](int code, const char* message) {
        // Extended result codes such as SQLITE_IOERR_READ keep the primary code in the low byte,
        // which FileProblem expects; a fault it does not know still names the file.
        const char* problem = FileProblem(code & 0xff, true);
        return ESQLiteException(FileFault(path, problem ? problem : "cannot be opened", message));
    };
    // Without a handle there is no connection to ask for a message, so the open is reported as
    // lacking memory.
    if (!connection)
        throw openError(SQLITE_NOMEM, "out of memory");
    // A failed open still returns a handle holding the reason; it is read before the Connection
    // closes it.
    if (rc != SQLITE_OK)
        throw openError(rc, sqlite3_errmsg(connection.get()));
    // Before the first statement: another program writing the file makes us wait, not fail.
    sqlite3_busy_timeout(connection.get(), busyWaitMilliseconds);
    // A double-quoted word is always a name, never a text: values are bound parameters.
    sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(connection.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // SQLite opens lazily; reading the schema now makes a file that is no database (or
    // cannot be read) fail here, naming the file, before anything is written to it.
    const int schema = sqlite3_exec(connection.get(), "SELECT count(*) FROM sqlite_master", nullptr,
                                    nullptr, nullptr);
    // A lock raises EDatabaseBusy, and a damaged file raises EDatabaseDamaged carrying the
    // engine's message and the same worded fault that openError builds. Any other failure raises a
    // plain ESQLiteException.
    if (schema == SQLITE_BUSY || schema == SQLITE_LOCKED)
        throw EDatabaseBusy(BusyText(path));
    if ((schema & 0xff) == SQLITE_CORRUPT || (schema & 0xff) == SQLITE_NOTADB)
        throw EDatabaseDamaged(path.string(), sqlite3_errmsg(connection.get()),
                               openError(schema, sqlite3_errmsg(connection.get())).what());
    if (schema != SQLITE_OK)
        throw openError(schema, sqlite3_errmsg(connection.get()));
    Db_ = connection.release();
    try {
        Execute("PRAGMA SYNCHRONOUS=NORMAL;");
        Execute("PRAGMA temp_store = MEMORY;");
        // A photo's changed pages stay in memory until its commit: spilling them half
        // way through (the cache holds 2 MB) costs another sync of the journal. Only
        // changed pages may go past the cache's size, so reading keeps its small cache.
        Execute("PRAGMA cache_spill = 8192;");
    } catch (...) {
        sqlite3_close_v2(Db_);
        throw;
    }
}

TSQLiteDatabase::~TSQLiteDatabase() {
    // Db_ is only set once the constructor completed, so it holds an open handle here.
    sqlite3_close_v2(Db_);
}

// Turns a result code into the exception the caller sees; SQLITE_OK means the engine reported
// nothing and only text is raised. Busy and locked come first, so a waiting lock never reads as
// damage. Damage codes set DamageSeen_ before the throw, so the next write through this connection
// is refused.
void TSQLiteDatabase::RaiseError(std::string_view text, std::string_view sql,
                                 int resultCode) const {
    if (resultCode == SQLITE_OK)
        throw ESQLiteException(std::string(text));
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EDatabaseBusy(BusyText(Path_));
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        DamageSeen_ = true;
    // For SQLITE_ROW, which Execute and StoreBlob get from a statement that returns rows, the text
    // for the code itself is used instead of the connection's last message.
    const char* message =
        resultCode == SQLITE_ROW ? sqlite3_errstr(resultCode) : sqlite3_errmsg(Db_);
    // A fault of the file, not of the statement: the user must know which file it is and
    // what to do, not which statement met it.
    if (const char* problem = FileProblem(primary, false))
        throw ESQLiteException(FileFault(Path_, problem, message));
    // A statement's own fault quotes its SQL after the caller's text.
    throw ESQLiteException(std::string(text) + " \"" + std::string(sql) + "\" : " + message);
}

// Only statements the engine reports as read-only still run after damage, so queries and the quick
// check keep working on a damaged file.
void TSQLiteDatabase::RefuseWriteAfterDamage(sqlite3_stmt* statement) const {
    // Writing into a damaged file spreads the damage: freed pages of a broken chain
    // may belong to other pictures.
    if (DamageSeen_ && !sqlite3_stmt_readonly(statement))
        throw EDatabaseDamaged(Path_.string(), "found while reading it",
                               "The gallery database \"" + Path_.string() +
                                   "\" is damaged: nothing more is stored in it. Picturon "
                                   "offers to restore its last good backup at the next start.");
}

void TSQLiteDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Only the first statement of sql is compiled, since the tail is dropped. A text holding only
// blanks or comments compiles to no statement with SQLITE_OK, which the second check catches. The
// raw handle is wrapped first, so it is finalized whichever check throws.
TSQLiteDatabase::Statement TSQLiteDatabase::Prepare(std::string_view sql,
                                                    std::string_view failureText) const {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(Db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        RaiseError(failureText, sql, rc);
    if (!statement)
        RaiseError("Could not prepare SQL statement", sql, SQLITE_OK);
    return statement;
}

// Binds params to consecutive parameter numbers from first, so StoreBlob starts at 2 after its
// blob. Texts are copied by the engine, but blobs are not; every caller finalizes the statement
// before it returns, while the caller's bytes still live.
void TSQLiteDatabase::Bind(sqlite3_stmt* statement, std::string_view sql, int first,
                           std::initializer_list<SqlParam> params) const {
    int parameter = first;
    for (const SqlParam& param : params) {
        int rc;
        if (const auto* number = std::get_if<std::int64_t>(&param))
            rc = sqlite3_bind_int64(statement, parameter, *number);
        else if (const auto* text = std::get_if<std::string_view>(&param))
            rc = sqlite3_bind_text64(statement, parameter, text->data(), text->size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        else
            rc = sqlite3_bind_blob64(statement, parameter, std::get<SqlBlob>(param).Bytes.data(),
                                     std::get<SqlBlob>(param).Bytes.size(),
                                     SQLITE_STATIC); // used before Execute or Query returns
        if (rc != SQLITE_OK)
            RaiseError("Error binding a value to the SQL statement", sql, rc);
        ++parameter;
    }
}

// The statement must finish with SQLITE_DONE in one step: a statement that returns rows raises
// instead of being read.
void TSQLiteDatabase::Execute(std::string_view sql, std::initializer_list<SqlParam> params) {
    const Statement statement = Prepare(sql, "Error executing SQL");
    RefuseWriteAfterDamage(statement.get());
    Bind(statement.get(), sql, 1, params);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        RaiseError("Error executing SQL statement", sql, rc);
}

void TSQLiteDatabase::StoreBlob(std::string_view sql, std::string_view blob,
                                std::initializer_list<SqlParam> params) {
    // The '?' is looked for in the text before preparing, so a statement with no parameter for the
    // blob is refused with its SQL quoted.
    if (sql.find('?') == std::string_view::npos)
        RaiseError("SQL must include a ? parameter", sql, SQLITE_OK);
    const Statement statement = Prepare(sql, "Could not prepare SQL statement");
    RefuseWriteAfterDamage(statement.get());
    int rc;
    // An empty blob is refused rather than stored.
    if (blob.empty())
        RaiseError("Error getting memory to save blob", sql, SQLITE_OK);
    rc = sqlite3_bind_blob64(statement.get(), 1, blob.data(), blob.size(), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        RaiseError("Error binding blob to database", sql, rc);
    Bind(statement.get(), sql, 2, params);
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE)
        RaiseError("Error executing SQL statement", sql, rc);
}

// Reads every row at once into the table. Names and types come from the first row only and are
// applied to every later row; a query that returns no row gives a table without column names.
TSQLiteTable TSQLiteDatabase::Query(std::string_view sql, std::initializer_list<SqlParam> params) {
    const Statement statement = Prepare(sql, "Error executing SQL");
    RefuseWriteAfterDamage(statement.get());
    Bind(statement.get(), sql, 1, params);
    int rc;
    TSQLiteTable table;
    const int columns = sqlite3_column_count(statement.get());
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (table.Rows_.empty()) {
            for (int c = 0; c < columns; ++c) {
                table.ColumnNames_.emplace_back(sqlite3_column_name(statement.get(), c));
                table.ColumnTypes_.push_back(
                    TypeOfDeclaration(sqlite3_column_decltype(statement.get(), c),
                                      sqlite3_column_type(statement.get(), c)));
            }
        }
        auto& row = table.Rows_.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(
                ReadValue(statement.get(), c, table.ColumnTypes_[static_cast<std::size_t>(c)]));
    }
    // A failure after some rows discards them: the table is only returned when stepping ended with
    // SQLITE_DONE.
    if (rc != SQLITE_DONE)
        RaiseError("Could not retrieve data", sql, rc);
    return table;
}

int TSQLiteDatabase::Changes() const {
    return sqlite3_changes(Db_);
}

// The name is lower-cased and bound as a value, so "Photos" and "photos" find the same table.
bool TSQLiteDatabase::HasTable(std::string_view name) {
    const std::string lower = ToLowerAscii(name);
    // The tables as the engine knows them: a damaged file may spell "table" otherwise in
    // its schema, and the engine still holds that name taken.
    return Query("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                 "AND lower(name) = ?",
                 {lower})
               .RowCount() > 0;
}

// Opens or creates target and copies every page of the main database in one step (-1), replacing
// whatever the target held. The backup pointer is declared after destination, so on any throw it
// is finished before the destination closes.
void TSQLiteDatabase::BackupTo(const std::filesystem::path& target) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection destination(raw);
    const auto fail = [&](const char* message) {
        throw ESQLiteException("Backup of the database to \"" + target.string() +
                               "\" failed : " + message);
    };
    if (!destination)
        fail("unknown error");
    if (rc != SQLITE_OK)
        fail(sqlite3_errmsg(destination.get()));
    std::unique_ptr<sqlite3_backup, BackupFinisher> backup(
        sqlite3_backup_init(destination.get(), "main", Db_, "main"));
    if (!backup)
        fail(sqlite3_errmsg(destination.get()));
    const int step = sqlite3_backup_step(backup.get(), -1);
    // Damage in the source met while copying marks this connection as damaged, as a failing
    // statement would.
    if ((step & 0xff) == SQLITE_CORRUPT || (step & 0xff) == SQLITE_NOTADB)
        DamageSeen_ = true;
    if (step != SQLITE_DONE)
        fail(sqlite3_errstr(step));
    // The backup is released so its finish result can be read; a failure there still throws, after
    // the handle is gone.
    if (const int finished = sqlite3_backup_finish(backup.release()); finished != SQLITE_OK)
        fail(sqlite3_errstr(finished));
}

std::vector<std::string> TSQLiteDatabase::QuickCheck() {
    // A few problems tell that the file is damaged; the rest would only fill the message.
    const Statement statement = Prepare("PRAGMA quick_check(5)", "Error executing SQL");
    std::vector<std::string> problems;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        // One row may hold several problems, a line each, after the name of the schema.
        std::string rows = text ? reinterpret_cast<const char*>(text) : "";
        // Splits a row into lines and skips empty lines, the "ok" of a sound file and the "***"
        // lines that name a schema. With no newline left, find gives npos, end becomes the row's
        // size and start passes it, ending the loop.
        for (std::size_t start = 0; start < rows.size();) {
            const std::size_t end = std::min(rows.find('\n', start), rows.size());
            const std::string line = rows.substr(start, end - start);
            if (!line.empty() && line != "ok" && line.rfind("***", 0) != 0)
                problems.push_back(line);
            start = end + 1;
        }
    }
    const int primary = rc & 0xff;
    // A lock is reported as busy rather than as damage, and does not set DamageSeen_.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EDatabaseBusy(BusyText(Path_));
    // A file too damaged to be walked at all.
    if (rc != SQLITE_DONE)
        problems.push_back(sqlite3_errmsg(Db_));
    // Any problem, including a walk that stopped on an error, marks the connection damaged, so
    // later writes are refused.
    if (!problems.empty())
        DamageSeen_ = true;
    return problems;
}

// Depth_ is the number of transactions already open on the connection: 0 begins the real
// transaction and takes the write lock now, 1 makes savepoint level1 and 2 makes level2, so each
// open level has its own name. The depth only grows once the statement succeeded. A failed BEGIN
// leaves it unchanged, and since the constructor threw, no destructor runs.
TSQLiteTransaction::TSQLiteTransaction(TSQLiteDatabase& db)
    : Db_(db), Depth_(db.TransactionDepth_) {
    Db_.Execute(Depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT level" + std::to_string(Depth_));
    ++Db_.TransactionDepth_;
}

// Done_ is set only after the statement succeeded, so after a failing COMMIT the destructor
// decrements the depth and rolls back. A second Commit does nothing.
void TSQLiteTransaction::Commit() {
    if (Done_)
        return;
    Db_.Execute(Depth_ == 0 ? "COMMIT" : "RELEASE level" + std::to_string(Depth_));
    Done_ = true;
    --Db_.TransactionDepth_;
}

// Ends a transaction that was not committed, restoring the depth first. The counter is a stack
// depth, so levels must end innermost first.
TSQLiteTransaction::~TSQLiteTransaction() {
    if (Done_)
        return;
    --Db_.TransactionDepth_;
    // A failed commit may have ended the transaction already; then there is nothing to undo.
    if (Depth_ == 0) {
        // Autocommit on means no transaction is open any more, so there is nothing to roll back.
        if (!sqlite3_get_autocommit(Db_.Db_))
            sqlite3_exec(Db_.Db_, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const std::string name = "level" + std::to_string(Depth_);
        // ROLLBACK TO undoes the changes since the savepoint but leaves it open, and RELEASE then
        // removes it, so the outer level goes on. The results are not checked: the destructor
        // raises nothing.
        sqlite3_exec(Db_.Db_, ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr,
                     nullptr, nullptr);
    }
}

} // namespace picturon
