// The shipped database: the five tables with their column counts and order, and the rows it ships.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "tests/assetgen/AssetFiles.h"

using namespace assetgen_test;

namespace {

class Db {
public:
    // Read-only mode also keeps SQLite from creating an empty database when the file is absent.
    Db() { sqlite3_open_v2((assetsDir() + "/snake.sqlite").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    ~Db() { sqlite3_close(db_); }
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                // The text pointer is valid only until the next step or finalize, so it is copied
                // at once. NULL becomes an empty string, and numbers arrive as their decimal text.
                row.push_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(row);
        }
        // The statement has to be finalized before the destructor runs, because sqlite3_close
        // refuses to close a connection that still has open statements.
        sqlite3_finalize(st);
        return out;
    }
    std::vector<std::string> columns(const std::string& table) {
        std::vector<std::string> names;
        // Field 1 of a table_info row is the column name, and the rows follow the column order. An
        // unknown table gives no rows, so its column count is 0.
        for (const auto& r : rows("PRAGMA table_info(" + table + ")")) names.push_back(r[1]);
        return names;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

TEST(AssetDatabase, TablesHaveTheirColumnsInOrder) {
    Db db;
    const std::vector<std::string> user = db.columns("t_user");
    // The exact count is asserted first because the loop below indexes user; it compares the 13
    // leading names and leaves the other five to the count.
    ASSERT_EQ(user.size(), 18u);
    const std::vector<std::string> named = {
        "id",  "uid",      "name",         "cardId",        "cardName", "isCheck", "goldNum",
        "len", "breakNum", "bestBreakNum", "bestBreakTime", "online",   "haveAd"};
    for (size_t i = 0; i < named.size(); ++i) EXPECT_EQ(user[i], named[i]);
    EXPECT_EQ(db.columns("t_user_props").size(), 2u);
    const std::vector<std::string> prize = db.columns("t_user_prize");
    ASSERT_EQ(prize.size(), 9u);
    EXPECT_EQ(prize[0], "uid");
    EXPECT_EQ(prize[1], "prizeId");
    EXPECT_EQ(prize[4], "endTime");
    EXPECT_EQ(prize[8], "isGet");
    EXPECT_GE(db.columns("t_ai_name").size(), 1u);
    EXPECT_EQ(db.columns("t_props").size(), 2u);
}

TEST(AssetDatabase, ShipsNamesButNoAccounts) {
    Db db;
    EXPECT_EQ(db.rows("SELECT * FROM t_user").size(), 0u);
    EXPECT_EQ(db.rows("SELECT * FROM t_user_props").size(), 0u);
    EXPECT_EQ(db.rows("SELECT * FROM t_user_prize").size(), 0u);

    std::set<std::string> names;
    for (const auto& r : db.rows("SELECT * FROM t_ai_name")) {
        EXPECT_FALSE(r[0].empty());
        // A repeated name is reported here and also adds nothing to the set, so the minimum of 200
        // below counts distinct names.
        EXPECT_TRUE(names.insert(r[0]).second) << "duplicate AI name " << r[0];
    }
    EXPECT_GE(names.size(), 200u);

    const auto props = db.rows("SELECT * FROM t_props ORDER BY rowid");
    // Stops the test before the loop could index past the end of a shorter result.
    ASSERT_EQ(props.size(), 29u);
    for (int i = 0; i < 29; ++i) {
        // In rowid order the first column has to run from "1" to "29" without gaps; the comparison
        // is between texts because rows() returns strings.
        EXPECT_EQ(props[i][0], std::to_string(i + 1));
        EXPECT_FALSE(props[i][1].empty());
    }
}
