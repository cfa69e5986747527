#pragma once
// The PK rooms: "battle" seats an account in the oldest room with a free seat (a full house
// opens a new room); "sendInfo" keeps each member's latest state and hands back the others'.
// A dead state or silence longer than the time-out takes a member out; empty rooms go away.
// Safe from several threads.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "service/http/SharedText.h"

namespace svc {

class RoomManager {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using State = SharedText;

    RoomManager(int roomSize, std::chrono::milliseconds timeout, Clock clock);

    // The room id the account now sits in (leaving any room it sat in before).
    std::string join(const std::string& uid);

    enum class Relay { REFUSED, RELAYED };
    // Stores state (the verbatim JSON) as uid's latest in roomId and fills others with the latest
    // states of the other members. REFUSED when uid does not sit in roomId.
    Relay post(std::string_view uid, std::string_view roomId, bool dead, State state,
               std::vector<State>& others);

    // Drops silent members and empty rooms everywhere (posts and joins also do it for their room).
    void sweep();

    size_t roomCount();
    // The members of a room, for tests and the operator; empty when there is no such room.
    std::vector<std::string> members(const std::string& roomId);

private:
    struct Member {
        std::string uid;
        std::chrono::steady_clock::time_point lastSeen;
        State latest;  // empty until the first state arrives
    };
    struct Room {
        std::vector<Member> members;  // a few seats: a scan beats any lookup
    };

    void leave(const std::string& uid);
    void dropSilent(Room& room, std::chrono::steady_clock::time_point now);
    void eraseIfEmpty(std::map<long long, Room>::iterator it);

    const size_t roomSize;
    const std::chrono::milliseconds timeout;
    Clock clock;
    std::mutex lock;
    std::map<long long, Room> rooms;                    // by number, oldest first
    std::unordered_map<std::string, long long> seatOf;  // uid -> room number
    long long nextRoom = 1;
};

}  // namespace svc
