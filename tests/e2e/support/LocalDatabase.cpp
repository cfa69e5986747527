/*
 * Reads and edits the row with id 1 of t_user in snake.sqlite, opening and closing the database
 * within each call so that no connection stays open between game runs. Counters are stored as
 * scrambled text: the same wire::scramble call, with the key from settings.json, is used before
 * writing and after reading. The readers open the file read-only and treat a database they cannot
 * open like a missing row.
 */
#include "e2e/support/LocalDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "wire/Scramble.h"

namespace {

std::string databasePath(const std::string& writableDir) {
    return writableDir + "/snake.sqlite";
}

// One column of the visitor row as text; found is false without a row.
std::string visitorColumn(const std::string& writableDir, const char* column, bool& found) {
    // The column name is pasted into the SQL because SQLite cannot bind identifiers, so callers
    // must pass fixed names. A NULL column still sets found and leaves the value empty.
    sqlite3* db = nullptr;
    std::string value;
    found = false;
    if (sqlite3_open_v2(databasePath(writableDir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("SELECT ") + column + " FROM t_user WHERE id = 1";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            found = true;
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text) value = reinterpret_cast<const char*>(text);
        }
        // Finalizing comes before closing, since sqlite3_close refuses while a statement is open.
        // A statement that was never prepared is null, which finalize accepts.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

std::string LocalDatabase::scrambleKey() {
    const char* assets = std::getenv("SNAKE_ASSETS");
    std::ifstream in(std::string(assets ? assets : ".") + "/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string settings = text.str();
    std::smatch match;
    // Only 32 lowercase hex digits match. Without a match, or without a readable file, match[1]
    // converts to "".
    std::regex_search(settings, match, std::regex("\"scrambleKey\"\\s*:\\s*\"([0-9a-f]{32})\""));
    return match[1];
}

std::string LocalDatabase::visitorUid(const std::string& writableDir) {
    bool found = false;
    return visitorColumn(writableDir, "uid", found);
}

int LocalDatabase::visitorGold(const std::string& writableDir) {
    bool found = false;
    const std::string gold = visitorColumn(writableDir, "goldNum", found);
    // The row's presence decides on -1, not the text; atoi gives 0 for text that does not start
    // with a number.
    return found ? std::atoi(wire::scramble(gold, scrambleKey()).c_str()) : -1;
}

bool LocalDatabase::setVisitorGold(const std::string& writableDir, int gold) {
    sqlite3* db = nullptr;
    bool stored = false;
    // Unlike the readers this opens for writing and may create the file; a new database has no
    // t_user, so preparing the update fails and the result is false.
    if (sqlite3_open(databasePath(writableDir).c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const std::string value = wire::scramble(std::to_string(gold), scrambleKey());
        if (sqlite3_prepare_v2(db, "UPDATE t_user SET goldNum = ? WHERE id = 1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            // An UPDATE that matches no row also ends with SQLITE_DONE, so the change count is
            // what proves that the visitor row exists.
            stored = sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return stored;
}

LocalDatabase::VisitorRow LocalDatabase::readVisitor(const std::string& writableDir) {
    VisitorRow row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databasePath(writableDir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return row;
    }
    sqlite3_stmt* statement = nullptr;
    // The column order is tied to the indexes 0 to 5 used below; change both together.
    const char* sql = "SELECT uid, name, len, breakNum, bestBreakNum, bestBreakTime FROM t_user WHERE id = 1";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        auto text = [statement](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        // Fetched once for the three counters, because each scrambleKey call reads and searches
        // the settings file again.
        const std::string key = scrambleKey();
        auto counter = [&](int column) { return std::atoi(wire::scramble(text(column), key).c_str()); };
        row.found = true;
        row.uid = text(0);
        row.name = text(1);
        row.len = counter(2);
        row.breakNum = counter(3);
        row.bestBreakNum = counter(4);
        row.bestBreakTime = text(5);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return row;
}

