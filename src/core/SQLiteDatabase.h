#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace picturon {

// The complete result of one query, held in memory; the cursor starts on the first row.
class TSQLiteTable {
public:
    enum class ColumnType { Integer, Float, Text, Blob };
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    int RowCount() const { return static_cast<int>(Rows_.size()); }
    bool AtEnd() const { return Cursor_ >= Rows_.size(); }
    void MoveNext();

    int ColumnIndex(std::string_view name) const;
    std::string AsText(int column) const;
    std::int64_t AsInteger(int column) const;
    // None for NULL and for a zero-length blob; valid while the table lives.
    std::optional<std::string_view> AsBlob(int column) const;

    std::string AsText(std::string_view column) const { return AsText(ColumnIndex(column)); }
    std::int64_t AsInteger(std::string_view column) const { return AsInteger(ColumnIndex(column)); }
    std::optional<std::string_view> AsBlob(std::string_view column) const {
        return AsBlob(ColumnIndex(column));
    }

private:
    friend class TSQLiteDatabase;
    const Value& Cell(int column) const;

    std::vector<std::string> ColumnNames_;
    std::vector<ColumnType> ColumnTypes_;
    std::vector<std::vector<Value>> Rows_;
    std::size_t Cursor_ = 0;
};

// A blob value bound to a statement parameter.
struct SqlBlob {
    std::string_view Bytes;
};
// A value bound to a statement parameter: an integer, a text or a blob.
using SqlParam = std::variant<std::int64_t, std::string_view, SqlBlob>;

enum class DatabaseAccess { ReadWrite, ReadOnly };

// One connection to a SQLite database file. Every failure raises ESQLiteException;
// a database that stays locked by another program past the busy wait raises
// EDatabaseBusy. Values never enter statement texts: they are bound parameters.
// Once the engine has found the file damaged, nothing more is written through the
// connection: a write raises EDatabaseDamaged instead.
class TSQLiteDatabase {
public:
    // How long a statement waits for another program's write to end before it fails.
    static constexpr int BusyWaitMilliseconds = 5000;

    // Opens the file, creating it when missing (unless for reading only), and checks
    // that it is a database.
    explicit TSQLiteDatabase(const std::filesystem::path& path,
                             int busyWaitMilliseconds = BusyWaitMilliseconds,
                             DatabaseAccess access = DatabaseAccess::ReadWrite);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

    const std::filesystem::path& Path() const { return Path_; }

    // Binds the parameters to the statement's "?" in order.
    void Execute(std::string_view sql, std::initializer_list<SqlParam> params = {});
    // Binds blob to the first "?", then the further parameters.
    void StoreBlob(std::string_view sql, std::string_view blob,
                   std::initializer_list<SqlParam> params = {});
    TSQLiteTable Query(std::string_view sql, std::initializer_list<SqlParam> params = {});
    bool HasTable(std::string_view name);
    // Rows the last insert, update or delete changed.
    int Changes() const;

    // Copies the whole database into a new file at target with the online backup API.
    void BackupTo(const std::filesystem::path& target);

    // The engine's quick check of the whole file: the first problems it finds, empty
    // when the file is sound. It reads every page.
    std::vector<std::string> QuickCheck();
    bool DamageSeen() const { return DamageSeen_; }
    // The file was found damaged by other means: nothing more is written to it.
    void NoteDamage() { DamageSeen_ = true; }

private:
    friend class TSQLiteTransaction;
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Raises failureText when the engine refuses the statement, and "Could not
    // prepare SQL statement" when the text holds no statement.
    Statement Prepare(std::string_view sql, std::string_view failureText) const;
    void Bind(sqlite3_stmt* statement, std::string_view sql, int first,
              std::initializer_list<SqlParam> params) const;
    [[noreturn]] void RaiseError(std::string_view text, std::string_view sql, int resultCode) const;
    // Raises EDatabaseDamaged for a statement that would write after damage was seen.
    void RefuseWriteAfterDamage(sqlite3_stmt* statement) const;

    std::filesystem::path Path_;
    sqlite3* Db_ = nullptr;
    int TransactionDepth_ = 0;
    mutable bool DamageSeen_ = false;
};

// A transaction on the connection: everything done while it lives is committed
// together by Commit() or not at all. The outermost one takes the write lock at once
// (so two programs writing one database queue up instead of failing half way);
// nested ones are savepoints inside it.
class TSQLiteTransaction {
public:
    explicit TSQLiteTransaction(TSQLiteDatabase& db);
    ~TSQLiteTransaction();
    TSQLiteTransaction(const TSQLiteTransaction&) = delete;
    TSQLiteTransaction& operator=(const TSQLiteTransaction&) = delete;

    void Commit();

private:
    TSQLiteDatabase& Db_;
    int Depth_;
    bool Done_ = false;
};

} // namespace picturon
