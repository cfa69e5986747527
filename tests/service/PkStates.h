#pragma once
// PK states as the game posts them, and the uids in a relay reply, for the room tests.

#include <rapidjson/document.h>

#include <set>
#include <string>

namespace testing_service {

// A state of len segments (six trail points each) in the room seat names.
inline std::string pkState(const std::string& uid, const std::string& seat, int status = 0, int len = 2) {
    std::string xs, ys;
    for (int i = 0; i < 6 * len; ++i) {
        xs += (i ? "," : "") + std::to_string(100 + i);
        ys += (i ? "," : "") + std::to_string(-50 - i);
    }
    return "{\"uid\":\"" + uid + "\",\"name\":\"N&" + uid + "=\",\"roomId\":\"" + seat +
           "\",\"playerId\":3,\"curSpeedScale\":1,\"len\":" + std::to_string(len) +
           ",\"breakNum\":0,\"snakeScale\":0.7,\"isInvincible\":0,\"status\":" + std::to_string(status) +
           ",\"dirX\":0.6,\"dirY\":-0.8,\"posXList\":[" + xs + "],\"posYList\":[" + ys +
           "],\"updateTime\":1766491200}";
}

// The values of a string member (uid, roomId) in the states of a relay reply; none when it is
// not an array.
inline std::set<std::string> stringsIn(const std::string& reply, const char* member) {
    rapidjson::Document doc;
    doc.Parse(reply.c_str());
    std::set<std::string> values;
    if (doc.IsArray())
        for (const auto& s : doc.GetArray()) values.insert(s[member].GetString());
    return values;
}

inline std::set<std::string> uidsIn(const std::string& reply) {
    return stringsIn(reply, "uid");
}

}  // namespace testing_service
