#include "service/rooms/RoomManager.h"

#include <cstdlib>

namespace svc {
namespace {

std::optional<long long> roomNumber(const std::string& id) {
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::strtoll(id.c_str(), nullptr, 10);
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
    room->second.members.erase(uid);
    eraseIfEmpty(room);
}

void RoomManager::dropSilent(Room& room, std::chrono::steady_clock::time_point now) {
    for (auto it = room.members.begin(); it != room.members.end();) {
        if (now - it->second.lastSeen > timeout) {
            seatOf.erase(it->first);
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
    rooms[chosen].members[uid] = Member{now, nullptr};
    seatOf[uid] = chosen;
    return std::to_string(chosen);
}

RoomManager::Relay RoomManager::post(const std::string& uid, const std::string& roomId, bool dead,
                                     State state, std::vector<State>& others) {
    others.clear();
    auto number = roomNumber(roomId);
    std::lock_guard<std::mutex> guard(lock);
    auto now = clock();
    auto seat = seatOf.find(uid);
    if (!number || seat == seatOf.end() || seat->second != *number) return Relay::REFUSED;
    auto room = rooms.find(*number);
    if (room == rooms.end()) return Relay::REFUSED;

    dropSilent(room->second, now);
    auto self = room->second.members.find(uid);
    if (self == room->second.members.end()) {  // fell silent before this post
        eraseIfEmpty(room);
        return Relay::REFUSED;
    }
    if (dead) {
        room->second.members.erase(self);
        seatOf.erase(uid);
    } else {
        self->second.lastSeen = now;
        self->second.latest = std::move(state);
    }
    for (const auto& [memberUid, member] : room->second.members)
        if (memberUid != uid && member.latest) others.push_back(member.latest);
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
    auto number = roomNumber(roomId);
    if (!number) return uids;
    auto room = rooms.find(*number);
    if (room != rooms.end())
        for (const auto& entry : room->second.members) uids.push_back(entry.first);
    return uids;
}

}  // namespace svc
