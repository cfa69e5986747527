#pragma once
// One prepared SQLite statement with bound parameters, stepped row by row, and the reader of a
// result row that never trusts what the file holds (NULL texts, malformed numbers).

#include <sqlite3.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

// A value bound to a statement's parameter marker: NULL, an integer or a text (bytes as given).
using SqlValue = std::variant<std::nullptr_t, int, std::string>;

// One result row. Column numbers count from 1, as the tables list them.
class SqlRow {
public:
    explicit SqlRow(sqlite3_stmt* statement) : statement(statement) {}

    // The column as text; NULL (or a missing column) reads as empty.
    std::string text(int column) const;
    // Parses the column as a decimal integer into target; a value that does not parse leaves
    // target unchanged.
    void readInt(int column, int& target) const;

private:
    sqlite3_stmt* statement;
};

// Whole-text decimal parse ("12", "-3"); fails on empty text, junk or overflow.
bool parseDecimal(const std::string& text, int& value);

class SqlStatement {
public:
    using RowHandler = std::function<void(const SqlRow&)>;

    // Prepares sql on db (db may be null: the statement then fails with a clear error text).
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds params to markers 1..n in order, steps to the end and hands every row to onRow.
    // False on any failure; error() then says why.
    bool run(const std::vector<SqlValue>& params, const RowHandler& onRow);
    const std::string& error() const { return errorText; }

private:
    bool fail();

    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    std::string errorText;
};
