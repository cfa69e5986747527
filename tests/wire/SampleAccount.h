#pragma once
// One account with every member set (a quoted name, several props), and the upload JSON the
// game writes for it, for the tests that send, store or read accounts.

#include "wire/AccountRecord.h"

inline wire::AccountRecord sampleAccount() {
    wire::AccountRecord r;
    r.id = 7;
    r.uid = "abc_123";
    r.name = "Snake \"One\"";
    r.cardId = "110";
    r.cardName = "Li";
    r.isCheck = 1;
    r.goldNum = 250;
    r.len = 42;
    r.breakNum = 3;
    r.bestBreakNum = 9;
    r.bestBreakTime = "2026-12-01 10:00:00";
    r.onLine = 1;
    r.haveAd = 0;
    r.propList = {1, 4, 5};
    return r;
}

// sampleAccount() as uploaded: members in the game's order, no "id".
constexpr const char* kSampleAccountUpload =
    "{\"uid\":\"abc_123\",\"name\":\"Snake \\\"One\\\"\",\"cardId\":\"110\",\"cardName\":\"Li\","
    "\"isCheck\":1,\"goldNum\":250,\"len\":42,\"breakNum\":3,\"bestBreakNum\":9,"
    "\"bestBreakTime\":\"2026-12-01 10:00:00\",\"onLine\":1,\"haveAD\":0,\"propList\":[1,4,5]}";
