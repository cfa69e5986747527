#pragma once
// The checked head of one PK state message. A state is relayed to the other clients of its room,
// whose RapidJSON readers take every member with a fixed type: one text they cannot parse makes
// the whole relay reply unreadable for all of them. So only a complete, well-typed state with
// sane values passes, in a grammar that is a strict subset of what RapidJSON accepts.

#include <optional>
#include <string_view>

namespace svc {

struct PkState {
    std::string_view uid;     // views into the checked text
    std::string_view roomId;  // the text between the quotes of "roomId" (the relay replaces it)
    bool dead = false;

    // The battle map spans 80 x 50 tiles of 120 x 104 map pixels; trail points may lie a little
    // beyond its border (a snake dies there, its tail follows it out).
    static constexpr int kMapWidthPx = 9600, kMapHeightPx = 5200, kMapMarginPx = 1000;
    static constexpr int kMaxLen = 2000;  // segments
    static constexpr int kPointsPerSegment = 6;

    // None unless text is one JSON object with every member of the state in its type (strings
    // uid, name, roomId; integers playerId, curSpeedScale, len, breakNum, isInvincible, status;
    // numbers snakeScale, dirX, dirY; integer lists posXList, posYList of equal length; an
    // unsigned 32-bit updateTime), no other member and none twice; and unless its values are
    // sane, as the games that read the relay want them: len 1 to kMaxLen, at least
    // kPointsPerSegment x len points (at most that for kMaxLen), every point on the map or within
    // the margin around it, status and isInvincible 0 or 1, curSpeedScale 1 or 2, snakeScale 0.1
    // to 2, breakNum not negative, a heading that is finite and not zero. uid and roomId hold no escapes
    // (account ids and room tokens never need them); strings are UTF-8; numbers stay far from the double
    // range's ends.
    static std::optional<PkState> check(std::string_view text);
};

}  // namespace svc
