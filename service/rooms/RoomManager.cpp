#include "service/rooms/RoomManager.h"

#include <algorithm>

namespace svc {
namespace {

// 0 for anything but a room number.
long long roomNumber(std::string_view id) {
    if (id.empty() || id.size() > 18) return 0;
    long long n = 0;
    for (char c : id) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

template <class Members>
auto findMember(Members& members, std::string_view uid) {
    auto it = members.begin();
    while (it != members.end() && it->uid != uid) ++it;
    return it;
}

}  // namespace

RoomManager::RoomManager(int roomSize, std::chrono::milliseconds timeout, Clock clock)
    : roomSize(size_t(roomSize > 0 ? roomSize : 1)), timeout(timeout), clock(std::move(clock)) {}

void RoomManager::leave(const std::string& uid) {
    auto seat = seatOf.find(uid);
    if (seat == seatOf.end()) return;
    auto room = rooms.find(seat->second);
    seatOf.erase(seat);
    if (room == rooms.end()) return;
    auto& members = room->second.members;
    auto member = findMember(members, uid);
    if (member != members.end()) members.erase(member);
    eraseIfEmpty(room);
}

void RoomManager::dropSilent(Room& room, std::chrono::steady_clock::time_point now) {
    for (auto it = room.members.begin(); it != room.members.end();) {
        if (now - it->lastSeen > timeout) {
            seatOf.erase(it->uid);
            it = room.members.erase(it);
        } else {
            ++it;
        }
    }
}

void RoomManager::eraseIfEmpty(std::map<long long, Room>::iterator it) {
    if (it->second.members.empty()) rooms.erase(it);
}

std::string RoomManager::join(const std::string& uid) {
    std::lock_guard<std::mutex> guard(lock);
    auto now = clock();
    leave(uid);
    long long chosen = 0;
    for (auto it = rooms.begin(); it != rooms.end();) {
        dropSilent(it->second, now);
        if (it->second.members.empty()) {
            it = rooms.erase(it);
            continue;
        }
        if (it->second.members.size() < roomSize) {
            chosen = it->first;
            break;
        }
        ++it;
    }
    if (chosen == 0) chosen = nextRoom++;
    rooms[chosen].members.push_back(Member{uid, now, {}});
    seatOf[uid] = chosen;
    return std::to_string(chosen);
}

RoomManager::Relay RoomManager::post(std::string_view uid, std::string_view roomId, bool dead, State state,
                                     std::vector<State>& others) {
    others.clear();
    long long number = roomNumber(roomId);
    if (number == 0) return Relay::REFUSED;
    std::lock_guard<std::mutex> guard(lock);
    auto now = clock();
    auto room = rooms.find(number);
    if (room == rooms.end()) return Relay::REFUSED;

    // An account sits in one room at most, so finding it among this room's members is the
    // whole seat check.
    auto& members = room->second.members;
    dropSilent(room->second, now);
    auto self = findMember(members, uid);
    if (self == members.end()) {  // never joined, moved on, or fell silent before this post
        eraseIfEmpty(room);
        return Relay::REFUSED;
    }
    if (dead) {
        members.erase(self);
        seatOf.erase(std::string(uid));
    } else {
        self->lastSeen = now;
        self->latest = std::move(state);
    }
    others.reserve(members.size());
    for (const auto& member : members)
        if (member.uid != uid && member.latest) others.push_back(member.latest);
    eraseIfEmpty(room);
    return Relay::RELAYED;
}

void RoomManager::sweep() {
    std::lock_guard<std::mutex> guard(lock);
    auto now = clock();
    for (auto it = rooms.begin(); it != rooms.end();) {
        dropSilent(it->second, now);
        if (it->second.members.empty())
            it = rooms.erase(it);
        else
            ++it;
    }
}

size_t RoomManager::roomCount() {
    std::lock_guard<std::mutex> guard(lock);
    return rooms.size();
}

std::vector<std::string> RoomManager::members(const std::string& roomId) {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> uids;
    auto room = rooms.find(roomNumber(roomId));
    if (room != rooms.end())
        for (const auto& member : room->second.members) uids.push_back(member.uid);
    std::sort(uids.begin(), uids.end());
    return uids;
}

}  // namespace svc
