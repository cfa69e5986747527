#pragma once
// Reads the relay's reply into state records. The states come from other players and are
// outside input: a record that is incomplete, mistyped or out of range is dropped with one log
// line, and no list is read longer than the longest snake can need.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/profile/UserInfo.h"

class PkStateReader {
public:
    static constexpr int kMaxLength = 2000;          // segments of the longest snake taken
    static constexpr int kPointsPerSegment = 6;      // 48 px of path at the 8 px step
    static constexpr size_t kMaxNameCharacters = 32;  // longer names are cut
    static constexpr size_t kMaxStatesPerReply = 64;  // a room holds far fewer players

    // The records of a reply in reply order (appended to out). False when the text does not
    // parse or is no array (logged).
    static bool parseStates(const std::string& text, std::vector<UserInfo::InitRealSnakeInfo>& out);

    // Why the record's own values cannot be taken, or null: list lengths, len, heading, speed,
    // scale, flags.
    static const char* valueProblem(const UserInfo::InitRealSnakeInfo& record);
    // Why no snake can be built from it on a map of that size, or null: points far outside the
    // map. (Whether its skin has pictures the world layer asks of the snakes' own code.)
    static const char* placementProblem(const UserInfo::InitRealSnakeInfo& record, eng::Size map);
    // A longer UTF-8 text keeps maxCharacters - 1 characters and gets "…".
    static void cutName(std::string& name, size_t maxCharacters = kMaxNameCharacters);
};
