/*
 * Builds an SQLite file by running SQL scripts inside one transaction. The script list is made
 * first, then run against a temporary file that takes the target's name only after the commit
 * succeeded and the connection closed. Any failure returns false with a message in *error, which
 * the caller should pass in empty.
 */
#include "tools/assetgen/DatabaseMaker.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "tools/assetgen/FileUtil.h"

namespace assetgen {

bool DatabaseMaker::build(const std::string& dbDir, const std::string& outPath, std::string* error) {
    std::vector<std::string> scripts;
    std::error_code ec;
    // With an error code the iterator does not throw on a folder it cannot open; the loop simply
    // runs zero times and ec is checked after it.
    for (const auto& entry : std::filesystem::directory_iterator(dbDir, ec))
        if (entry.path().extension() == ".sql" && entry.path().filename() != "schema.sql")
            scripts.push_back(entry.path().string());
    if (ec) {
        *error = "cannot list " + dbDir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified, so sorting makes the build repeatable. The schema goes in
    // after the sort, which keeps it first whatever the other names are.
    std::sort(scripts.begin(), scripts.end());
    scripts.insert(scripts.begin(), dbDir + "/schema.sql");

    // Built beside the target and renamed, so a failed build never leaves half a database.
    const std::string temp = outPath + ".tmp";
    // SQLite would open a leftover file as it is, and the scripts would then run against its old
    // tables.
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) {
        *error = "cannot create " + temp + ": " + sqlite3_errmsg(db);
        // A failed open can still return a handle that needs closing, and its message must be read
        // before that.
        sqlite3_close(db);
        return false;
    }
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const std::string& script : scripts) {
        std::string sql;
        if (!ok) break;
        if (!readFile(script, &sql)) {
            *error = "cannot read " + script;
            ok = false;
            break;
        }
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            *error = script + ": " + (message ? message : "error");
            // The message was allocated by SQLite, so it goes back through its own free function.
            sqlite3_free(message);
            ok = false;
        }
    }
    // Skipped after a failure; closing the connection then rolls the open transaction back.
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok) {
        // Keeps the more exact message of a failed script; only a failed BEGIN or COMMIT gets this
        // general one.
        if (error->empty()) *error = "cannot build " + outPath;
        std::remove(temp.c_str());
        return false;
    }
    std::filesystem::rename(temp, outPath, ec);
    if (ec) {
        *error = "cannot move " + temp + " to " + outPath + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace assetgen
