#pragma once
// A test of the profile and the local database: a fresh writable directory holding a database
// with the shipped tables, test keys, captured log lines and captured account uploads.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/KeyValueStore.h"
#include "engine/base/Log.h"
#include "game/common/GameSettings.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"

namespace testkeys {
constexpr const char* kDes = "12345678";
constexpr const char* kScramble = "0123456789abcdef0123456789abcdef";
}  // namespace testkeys

// A few rows for the read-only tables, over the shipped schema.
constexpr const char* kSeedSql = R"sql(
insert into t_ai_name values('Ann'), ('Bob'), ('Cy');
insert into t_props values(1, 'red'), (101, 'magnet');
)sql";

// The schema the game ships (assets/db/schema.sql), so the statements are tested against it.
inline std::string shippedSchema() {
    const char* source = std::getenv("SNAKE_SOURCE");
    std::ifstream in(std::string(source ? source : ".") + "/assets/db/schema.sql");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gametest-XXXXXX";
        dir = mkdtemp(pattern);
        dir += '/';
        eng::FileUtils::getInstance().setWritablePath(dir);
        GameSettings::setJson(std::string("{\"desKey\":\"") + testkeys::kDes + "\",\"scrambleKey\":\"" +
                              testkeys::kScramble + "\"}");
        previousSink = eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        resetProfile();
        std::string schema = shippedSchema();
        ASSERT_FALSE(schema.empty()) << "assets/db/schema.sql not found under SNAKE_SOURCE";
        sql(schema + kSeedSql);
        db = MySqlite::getInstance();
        db->setAccountUploader([this](const UserInfo::UserData& data) { uploads.push_back(data); });
        db->setMainMenuOpener([this] { ++mainMenuOpened; });
    }

    void TearDown() override {
        MySqlite::destroyInstance();
        eng::setLogSink(previousSink);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void resetProfile() {
        UserInfo* user = UserInfo::getInstance();
        user->logoutReset();
        user->name.clear();
        user->ownedPlayers.clear();
        user->prizeHistory.clear();
        user->usedAiNames.clear();
        user->goldNum = user->len = user->breakNum = user->bestBreakNum = 0;
        user->onLine = user->isCheck = user->haveAd = 0;
        user->firstLogin = true;
    }

    // Runs statements on the database file behind the game's back (setup and inspection).
    void sql(const std::string& statements) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((dir + MySqlite::kDatabaseName).c_str(), &raw), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    }

    // The first column of every row of a query, as text ("NULL" for NULL).
    std::vector<std::string> column(const std::string& query) {
        std::vector<std::string> values;
        sqlite3* raw = nullptr;
        sqlite3_open((dir + MySqlite::kDatabaseName).c_str(), &raw);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(raw, query.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                values.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(raw);
        return values;
    }

    bool logged(const std::string& piece) const {
        for (const auto& line : logLines) {
            if (line.find(piece) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir;
    MySqlite* db = nullptr;
    std::vector<std::string> logLines;
    std::vector<UserInfo::UserData> uploads;
    int mainMenuOpened = 0;
    eng::LogSink previousSink;
};
