/*
 * Reads the visitor row for tests that work with filesystem paths. readVisitor opens the database
 * read-only, copies the row with id 1 and unscrambles its counters with the key that scrambleKey
 * finds through readFile.
 */
#include "e2e/support/VisitorRow.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "wire/Scramble.h"

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
std::string scrambleKey() {
    // SNAKE_ASSETS must be set, as there is no fallback folder here; WorkFolderTest asserts it in
    // SetUp.
    const std::string settings = readFile(fs::path(std::getenv("SNAKE_ASSETS")) / "settings.json");
    std::smatch match;
    std::regex_search(settings, match, std::regex("\"scrambleKey\"\\s*:\\s*\"([0-9a-f]{32})\""));
    return match[1];
}
}  // namespace

VisitorRow readVisitor(const fs::path& writable) {
    // Returned with found false when the database cannot be opened, the query fails or the row is
    // absent.
    VisitorRow row;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((writable / "snake.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return row;
    }
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT uid, name, len, breakNum, bestBreakNum, bestBreakTime FROM t_user WHERE id = 1";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        auto text = [statement](int column) {
            const unsigned char* value = sqlite3_column_text(statement, column);
            // Copies the text, because SQLite's pointer does not survive the finalize below; NULL
            // becomes "".
            return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
        };
        const std::string key = scrambleKey();
        // Only len, breakNum and bestBreakNum are scrambled; uid, name and bestBreakTime are taken
        // as stored.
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

