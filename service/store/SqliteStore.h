#pragma once
// The embedded storage: one SQLite file in WAL mode, one connection shared under a mutex.
// Every statement binds its values; an account and its props are written in one transaction.

#include <memory>
#include <mutex>

#include "service/store/Store.h"

struct sqlite3;

namespace svc {

class SqliteStore : public Store {
public:
    // Opens (creating when needed) the file and its tables; none when that fails.
    static std::unique_ptr<SqliteStore> open(const std::string& path, const std::string& defaultVersion);
    ~SqliteStore() override;

    Stored<wire::AccountRecord> account(const std::string& uid) override;
    bool saveAccount(const wire::AccountRecord& record) override;
    Stored<int> setCheck(const std::string& uid, bool checked) override;
    Stored<std::vector<wire::AccountRecord>> accounts() override;
    Stored<std::vector<wire::AccountRecord>> board(Board board, int skip, int count) override;
    Stored<int> place(Board board, const std::string& uid) override;
    bool saveHead(const std::string& uid, const std::string& bytes) override;
    Stored<std::string> head(const std::string& uid) override;
    Stored<long long> headsRevision() override;
    Stored<std::vector<std::pair<std::string, std::string>>> heads() override;
    Take addPrize(const std::string& uid, int prizeId) override;
    Stored<std::vector<int>> prizes(const std::string& uid) override;
    std::optional<int> addActivity(const Activity& activity) override;
    Stored<std::vector<Activity>> activities() override;
    Stored<std::string> version() override;
    bool setVersion(const std::string& text) override;

private:
    explicit SqliteStore(sqlite3* db) : db(db) {}
    bool exec(const char* sql);
    Stored<std::vector<wire::AccountRecord>> selectAccounts(const char* sql, int a, int b,
                                                            const std::string* uid);
    bool loadProps(wire::AccountRecord& record);

    std::mutex lock;
    sqlite3* db;
};

}  // namespace svc
