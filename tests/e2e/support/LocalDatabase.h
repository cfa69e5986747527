#pragma once
// The game's local database in a headless run's writable directory, read and changed behind the
// game's back between runs; counters go through the build's scramble key.

#include <string>

namespace LocalDatabase {

// The scramble key of the built settings (SNAKE_ASSETS/settings.json).
std::string scrambleKey();
// The visitor row's account id, "" when there is no visitor row.
std::string visitorUid(const std::string& writableDir);
// The visitor row's gold, unscrambled; -1 when there is no visitor row.
int visitorGold(const std::string& writableDir);
// The visitor row, counters unscrambled (found false without one).
struct VisitorRow {
    bool found = false;
    std::string uid, name, bestBreakTime;
    int len = 0, breakNum = 0, bestBreakNum = 0;
};
VisitorRow readVisitor(const std::string& writableDir);
// Stores gold as the visitor row's balance; false when the database does not take it.
bool setVisitorGold(const std::string& writableDir, int gold);

}  // namespace LocalDatabase
