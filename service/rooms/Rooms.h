#pragma once
// The PK rooms as the handlers see them, whoever holds them (this process, or a Redis server that
// several instances share): "battle" gives an account a seat in the oldest room with a free seat
// (a full house opens a new room) and answers the seat's secret token as the room id; "sendInfo"
// keeps each member's latest state and hands back the others', each with the room's public
// number in place of its sender's token. A dead state or silence longer than the time-out frees
// a seat; empty rooms go away. Safe from several threads.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/SharedText.h"
#include "service/rooms/PackedState.h"

namespace svc {

class Rooms {
public:
    // Where the rooms' clock comes from; tests move one by hand.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A state as the relay hands it on: the sender's text before and after its room id, and
    // the room's number between them (or the whole text in head); and that whole text packed,
    // when its sender packed it.
    struct Relayed {
        SharedText head, number, tail;
        std::shared_ptr<const PackedState> packed;
    };

    // A seat's token; none with unavailable false when no token could be made, with
    // unavailable true when the rooms could not be reached.
    struct Joined {
        std::optional<std::string> token;
        bool unavailable = false;
    };

    enum class Relay { REFUSED, RELAYED, UNAVAILABLE };

    virtual ~Rooms() = default;

    // A new seat for the account. A seat the account already holds is kept (a "battle" in its
    // name must not move a playing member), and the new seat is never in a room where the
    // account already sits.
    virtual Joined join(const std::string& uid) = 0;

    // Stores state (the verbatim JSON; roomId views the text of its room id inside it) as the
    // latest of the seat whose token roomId is, and fills others with the latest states of the
    // other members. REFUSED unless roomId is exactly the token of a seat that uid holds.
    // packed, when given, is the state as relayed (the room's number in place of roomId),
    // packed; it is kept beside the state. takesPacked: the sender takes packed states back
    // (others then needs only their packed pieces when every one has them).
    virtual Relay post(std::string_view uid, std::string_view roomId, bool dead, const SharedText& state,
                       std::shared_ptr<const PackedState> packed, bool takesPacked,
                       std::vector<Relayed>& others) = 0;

    // Drops silent members and empty rooms everywhere (posts and joins also do it for their room).
    virtual void sweep() = 0;

    virtual size_t roomCount() = 0;
    virtual size_t seatCount() = 0;  // players seated in all rooms
    // The public number of the room a token's seat is in, for tests and the operator.
    virtual std::optional<long long> roomOf(std::string_view token) = 0;
    // The same when it is known without asking anyone (for packing a state before it is
    // posted); none says only that it is not known here.
    virtual std::optional<long long> knownRoomOf(std::string_view token) { return roomOf(token); }
    // The members of a room, by uid, sorted; empty when there is no such room.
    virtual std::vector<std::string> members(long long room) = 0;
};

}  // namespace svc
