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

// One connection to a SQLite database file. Every failure raises ESQLiteException.
class TSQLiteDatabase {
public:
    // Opens the file, creating it when missing, and checks that it is a database.
    explicit TSQLiteDatabase(const std::filesystem::path& path);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

    const std::filesystem::path& Path() const { return Path_; }

    void Execute(std::string_view sql);
    // Binds the texts to the statement's parameters in order.
    void Execute(std::string_view sql, std::initializer_list<std::string_view> texts);
    void StoreBlob(std::string_view sql, std::string_view blob);
    TSQLiteTable Query(std::string_view sql);
    bool HasTable(std::string_view name);

    // Copies the whole database into a new file at target with the online backup API.
    void BackupTo(const std::filesystem::path& target);

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Raises failureText when the engine refuses the statement, and "Could not
    // prepare SQL statement" when the text holds no statement.
    Statement Prepare(std::string_view sql, std::string_view failureText) const;
    [[noreturn]] void RaiseError(std::string_view text, std::string_view sql, int resultCode) const;

    std::filesystem::path Path_;
    sqlite3* Db_ = nullptr;
};

// Encloses a text the program makes itself (gallery Ids, "jpg") in double quotes;
// a text holding a double quote is refused, since it would change the statement.
std::string SqlQuote(std::string_view text);

} // namespace picturon
