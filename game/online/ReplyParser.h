#pragma once
// Reads the service's replies. Replies are outside input: every member is type-checked before it
// is read, a record is kept with what is valid or dropped, and the log says which and why.

#include <optional>
#include <string>
#include <vector>

#include "game/profile/UserInfo.h"

class ReplyParser {
public:
    // The activity list: a JSON array of activity entries. False when it is not an array.
    // An entry without a usable id, type or end time is dropped; other missing members stay at
    // their defaults (0 or "").
    static bool parseActivityList(const std::string& text, std::vector<UserInfo::PrizeInfo>& out);

    // The decrypted account reply; none (with a log line) unless it is one complete, well-typed
    // account with counters in range (wire::AccountRecord::readChecked).
    static std::optional<UserInfo::UserData> parseAccount(const std::string& text);

    // A leaderboard page: a JSON array of account objects (prop lists not read). False when it is
    // not an array; elements that are not objects are dropped. logName names the handler in the
    // parse error line ("lenTopBack", "breakNumTopBack").
    static bool parseBoardRows(const std::string& text, const char* logName,
                               std::vector<UserInfo::UserData>& out);

    // "3,7,12": the ids in order; pieces that are not numbers are skipped.
    static std::vector<int> parseIdList(const std::string& text);

    // "name;;;120": false when the separator or the number is missing.
    static bool parseTopBest(const std::string& text, std::string& name, int& value);

    // A leading decimal integer, as "%d" reads it; false when there is none.
    static bool parseInt(const std::string& text, int& out);
};
