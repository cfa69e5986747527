#pragma once
// The checked head of one PK state message. A state is relayed verbatim to other clients, whose
// readers take every member with a fixed type, so only a complete, well-typed state passes.

#include <optional>
#include <string>
#include <string_view>

namespace svc {

struct PkState {
    std::string uid;
    std::string roomId;
    bool dead = false;

    // None unless text is one JSON object with every member of the state in its type (strings
    // uid, name, roomId; integers playerId, curSpeedScale, len, breakNum, isInvincible, status;
    // numbers snakeScale, dirX, dirY; integer lists posXList, posYList of equal length; an
    // unsigned updateTime).
    static std::optional<PkState> check(std::string_view text);
};

}  // namespace svc
