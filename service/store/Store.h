#pragma once
// Everything the service keeps, behind one interface: accounts with their props, the two
// leaderboards, head pictures, prizes taken, activities and the version text. The embedded
// default is SqliteStore; every call is safe from several threads. Reads answer a Stored: found,
// missing or failed (the failure is logged where it happened); writes answer false on failure.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/store/Activity.h"
#include "service/store/Stored.h"
#include "wire/AccountRecord.h"

namespace svc {

// A head picture is a small square PNG; anything bigger is not one the game made, whether it comes
// as an upload or through the operator's head-add.
constexpr size_t kHeadLimitBytes = 512 * 1024;

class Store {
public:
    enum class Board { LEN, BREAK_NUM };
    enum class Take { TAKEN, REFUSED, FAILED };

    // What the game keeps in cardId and cardName until the player registers a real name. An
    // upload of it leaves the stored values as they are.
    static constexpr const char* kNoCard = "11";

    virtual ~Store() = default;

    virtual Stored<wire::AccountRecord> account(const std::string& uid) = 0;
    // Inserts or replaces the account and its prop list in one transaction; the id of an existing
    // account is kept, a new one gets the next id. isCheck is the service's verdict on the stored
    // identity card and is never taken from record: a new account starts unchecked, and new card
    // data reset the verdict; a cardId or cardName of kNoCard keeps the stored one.
    virtual bool saveAccount(const wire::AccountRecord& record) = 0;
    virtual Stored<std::vector<wire::AccountRecord>> accounts() = 0;
    // Records the verdict on the account's identity card (isCheck 0 or 1); missing when there is
    // no such account.
    virtual Stored<int> setCheck(const std::string& uid, bool checked) = 0;

    // Rows of a board in ranking order (value descending, then oldest account first).
    virtual Stored<std::vector<wire::AccountRecord>> board(Board board, int skip, int count) = 0;
    // 1-based place of uid on the board.
    virtual Stored<int> place(Board board, const std::string& uid) = 0;

    virtual bool saveHead(const std::string& uid, const std::string& bytes) = 0;
    // The head picture of an account (a picture without an account is missing).
    virtual Stored<std::string> head(const std::string& uid) = 0;
    // Changes whenever a head is stored, by this process or another (an operator command).
    virtual Stored<long long> headsRevision() = 0;
    // (uid, bytes) of the head picture of every account, by uid (a picture without an account is
    // left out).
    virtual Stored<std::vector<std::pair<std::string, std::string>>> heads() = 0;

    // Records that uid took the prize of activity prizeId: REFUSED, storing nothing, unless the
    // account and the activity exist and uid has not taken it before.
    virtual Take addPrize(const std::string& uid, int prizeId) = 0;
    // Prize ids in the order they were taken.
    virtual Stored<std::vector<int>> prizes(const std::string& uid) = 0;

    // Stores the activity; id 0 picks the next free id. The id used, or none.
    virtual std::optional<int> addActivity(const Activity& activity) = 0;
    virtual Stored<std::vector<Activity>> activities() = 0;

    virtual Stored<std::string> version() = 0;
    virtual bool setVersion(const std::string& text) = 0;
};

}  // namespace svc
