// Prepared statements with bound parameters and a defensive row reader.

#include "game/profile/SqlStatement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

bool parseDecimal(const std::string& text, int& value) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but never clears it; a stale ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x, short of the end, and fails; 3000000000 may fit a long but not an int.
    // Leading spaces pass, as strtol skips them.
    if (end != text.c_str() + text.size() || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

std::string SqlRow::text(int column) const {
    int index = column - 1;
    if (index < 0 || index >= sqlite3_column_count(statement)) return "";
    const unsigned char* bytes = sqlite3_column_text(statement, index);
    if (bytes == nullptr) return "";
    // The size is asked after the text, so it counts the bytes of the converted value. The copy
    // outlives the next step, which invalidates the pointer.
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

void SqlRow::readInt(int column, int& target) const {
    // The result can be ignored: parseDecimal writes target only on success.
    parseDecimal(text(column), target);
}

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : db(db) {
    if (db == nullptr) {
        errorText = "database is not open";
        return;
    }
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) fail();
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(statement);
}

bool SqlStatement::fail() {
    if (db != nullptr) errorText = sqlite3_errmsg(db);
    return false;
}

// Meant for one run per object: the statement is not reset, so binding parameters again after
// stepping fails.
bool SqlStatement::run(const std::vector<SqlValue>& params, const RowHandler& onRow) {
    if (statement == nullptr) return false;
    for (size_t i = 0; i < params.size(); ++i) {
        int marker = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (const int* number = std::get_if<int>(&params[i])) {
            rc = sqlite3_bind_int(statement, marker, *number);
        } else if (const std::string* text = std::get_if<std::string>(&params[i])) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            rc = sqlite3_bind_text(statement, marker, text->data(), static_cast<int>(text->size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(statement, marker);
        }
        if (rc != SQLITE_OK) return fail();
    }
    for (;;) {
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return true;
        if (rc != SQLITE_ROW) return fail();
        // The row only borrows the statement, so a handler must copy what it keeps.
        if (onRow) onRow(SqlRow(statement));
    }
}
