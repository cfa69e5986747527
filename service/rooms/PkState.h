#pragma once
// The checked head of one PK state message. A state is relayed verbatim to other clients, whose
// readers take every member with a fixed type, so only a complete, well-typed state passes.

#include <optional>
#include <string_view>

namespace svc {

struct PkState {
    std::string_view uid;  // views into the checked text
    std::string_view roomId;
    bool dead = false;

    // None unless text is one JSON object with every member of the state in its type (strings
    // uid, name, roomId; integers playerId, curSpeedScale, len, breakNum, isInvincible, status;
    // finite numbers snakeScale, dirX, dirY; integer lists posXList, posYList of equal length;
    // an unsigned 32-bit updateTime), no other member and none twice. uid and roomId hold no
    // escapes (account and room ids never need them).
    static std::optional<PkState> check(std::string_view text);
};

}  // namespace svc
