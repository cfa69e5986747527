#pragma once
// The PK rooms held in this process (the default: one instance, nothing to start); see Rooms
// for what they do.

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/rooms/Rooms.h"

namespace svc {

class RoomManager : public Rooms {
public:
    RoomManager(int roomSize, std::chrono::milliseconds timeout, Clock clock);

    Joined join(const std::string& uid) override;
    Relay post(std::string_view uid, std::string_view roomId, bool dead, const SharedText& state,
               std::shared_ptr<const PackedState> packed, bool takesPacked,
               std::vector<Relayed>& others) override;
    void sweep() override;
    size_t roomCount() override;
    size_t seatCount() override;
    std::optional<long long> roomOf(std::string_view token) override;
    std::vector<std::string> members(long long room) override;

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
    using RoomMap = std::map<long long, Room>;

    void dropSilent(Room& room, std::chrono::steady_clock::time_point now);
    void eraseIfEmpty(RoomMap::iterator it);
    RoomMap::iterator roomFor(const std::string& uid, std::chrono::steady_clock::time_point now);

    const size_t roomSize;
    const std::chrono::milliseconds timeout;
    Clock clock;
    std::mutex lock;
    RoomMap rooms;                                        // by number, oldest first
    std::map<std::string, long long, std::less<>> seats;  // token -> room number
    long long nextRoom = 1;
};

}  // namespace svc
