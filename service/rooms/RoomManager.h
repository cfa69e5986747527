#pragma once
// The PK rooms: "battle" gives an account a seat in the oldest room with a free seat (a full
// house opens a new room) and answers the seat's secret token as the room id; "sendInfo" keeps
// each member's latest state and hands back the others', each with the room's public number in
// place of its sender's token. A dead state or silence longer than the time-out frees a seat;
// empty rooms go away. Safe from several threads.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/http/SharedText.h"
#include "service/rooms/PackedState.h"

namespace svc {

class RoomManager {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A state as the relay hands it on: the sender's text before and after its room id, and
    // the room's number between them; and that whole text packed, when its sender packed it.
    struct Relayed {
        SharedText head, number, tail;
        std::shared_ptr<const PackedState> packed;
    };

    RoomManager(int roomSize, std::chrono::milliseconds timeout, Clock clock);

    // A new seat for the account: its token, or none when no token could be made. A seat the
    // account already holds is kept (a "battle" in its name must not move a playing member), and
    // the new seat is never in a room where the account already sits.
    std::optional<std::string> join(const std::string& uid);

    enum class Relay { REFUSED, RELAYED };
    // Stores state (the verbatim JSON; roomId views the text of its room id inside it) as the latest
    // of the seat whose token roomId is, and fills others with the latest states of the other
    // members. REFUSED unless roomId is exactly the token of a seat that uid holds. packed, when
    // given, is the state as relayed (the room's number in place of roomId), packed; it is kept
    // beside the state.
    Relay post(std::string_view uid, std::string_view roomId, bool dead, const SharedText& state,
               std::shared_ptr<const PackedState> packed, std::vector<Relayed>& others);

    // Drops silent members and empty rooms everywhere (posts and joins also do it for their room).
    void sweep();

    size_t roomCount();
    size_t seatCount();  // players seated in all rooms
    // The public number of the room a token's seat is in, for tests and the operator.
    std::optional<long long> roomOf(std::string_view token);
    // The members of a room, by uid; empty when there is no such room.
    std::vector<std::string> members(long long room);

private:
    struct Member {
        std::string uid;
        std::string token;
        std::chrono::steady_clock::time_point lastSeen;
        SharedText head, tail;  // the latest state around its room id; empty until the first arrives
        std::shared_ptr<const PackedState> packed;  // that state packed; null when it was not
    };
    struct Room {
        std::vector<Member> members;  // a few seats: a scan beats any lookup
        SharedText number;            // the public number as text
    };
    using Rooms = std::map<long long, Room>;

    void dropSilent(Room& room, std::chrono::steady_clock::time_point now);
    void eraseIfEmpty(Rooms::iterator it);
    Rooms::iterator roomFor(const std::string& uid, std::chrono::steady_clock::time_point now);

    const size_t roomSize;
    const std::chrono::milliseconds timeout;
    Clock clock;
    std::mutex lock;
    Rooms rooms;                                          // by number, oldest first
    std::map<std::string, long long, std::less<>> seats;  // token -> room number
    long long nextRoom = 1;
};

}  // namespace svc
