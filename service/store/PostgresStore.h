#pragma once
// Storage in a PostgreSQL server shared by any number of service instances: a pool of libpq
// connections, the schema brought up to date at start (forward-only steps in PostgresSchema),
// every value bound, an account and its props in one transaction, heads as bytea.

#include <memory>

#include "service/store/PgPool.h"
#include "service/store/Store.h"

namespace svc {

class PostgresStore : public Store {
public:
    // Connects `connections` connections to uri and applies the missing schema steps; none, with
    // error naming the server, when it cannot be reached or the schema cannot be applied.
    static std::unique_ptr<PostgresStore> open(const std::string& uri, int connections,
                                               const std::string& defaultVersion, std::string& error);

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
    explicit PostgresStore(std::unique_ptr<PgPool> pool) : pool(std::move(pool)) {}
    // One statement on a pooled connection; a failed result when none could be had.
    PgResult query(const char* sql, std::initializer_list<PgParam> params = {}, bool bytes = false);
    Stored<std::vector<wire::AccountRecord>> selectAccounts(const std::string& tail,
                                                            std::initializer_list<PgParam> params);

    std::unique_ptr<PgPool> pool;
};

// Brings the schema of the connected database up to date; false when a step failed.
bool applyPostgresSchema(PgLease& db);

}  // namespace svc
