/*
 * Keeps the rooms in memory in two structures that must change together: rooms, which holds the
 * members by room number, and seats, which leads from a token to that number. The public methods
 * take lock; the private helpers expect it to be held already. join seats a member in the room
 * roomFor picks, and post finds the room through seats, stores the new state and collects the
 * others'. Silent members are dropped along the way by join, post and sweep, which call clock
 * unchecked, so one must be given.
 */
#include "service/rooms/RoomManager.h"

#include <algorithm>

#include "service/rooms/SeatToken.h"

namespace svc {
namespace {

template <class Members>
auto findMember(Members& members, std::string_view token) {
    auto it = members.begin();
    while (it != members.end() && it->token != token) ++it;
    return it;
}

}  // namespace

// A size below 1 becomes 1 before the conversion: -1 as size_t would be a huge limit, and 0 would
// make each join open a room.
RoomManager::RoomManager(int roomSize, std::chrono::milliseconds timeout, Clock clock)
    : roomSize(size_t(roomSize > 0 ? roomSize : 1)), timeout(timeout), clock(std::move(clock)) {}

void RoomManager::dropSilent(Room& room, std::chrono::steady_clock::time_point now) {
    for (auto it = room.members.begin(); it != room.members.end();) {
        // Silence of exactly the time-out still keeps the seat. The seats entry goes first because
        // its key is read from the member; a room left empty is for the caller to erase.
        if (now - it->lastSeen > timeout) {
            seats.erase(it->token);
            it = room.members.erase(it);
        } else {
            ++it;
        }
    }
}

void RoomManager::eraseIfEmpty(RoomMap::iterator it) {
    if (it->second.members.empty()) rooms.erase(it);
}

// The oldest room with a free seat where uid does not sit yet, or a new one.
RoomManager::RoomMap::iterator RoomManager::roomFor(const std::string& uid,
                                                  std::chrono::steady_clock::time_point now) {
    // Numbers only grow, so map order is age order. With size 2, A and B in room 1 and C in room
    // 2, a join by D gets room 2, while another by C opens room 3.
    for (auto it = rooms.begin(); it != rooms.end();) {
        dropSilent(it->second, now);
        auto& members = it->second.members;
        if (members.empty()) {
            it = rooms.erase(it);
            continue;
        }
        bool present =
            std::any_of(members.begin(), members.end(), [&uid](const Member& m) { return m.uid == uid; });
        if (members.size() < roomSize && !present) return it;
        ++it;
    }
    long long number = nextRoom++;
    auto text = std::make_shared<const std::string>(std::to_string(number));
    // The new room is still empty; join fills it under the same lock, so no other thread sees it
    // that way.
    return rooms.emplace(number, Room{{}, SharedText::slice(text, *text)}).first;
}

Rooms::Joined RoomManager::join(const std::string& uid) {
    auto token = newSeatToken();
    if (!token) return {};
    std::lock_guard<std::mutex> guard(lock);
    auto now = clock();
    auto room = roomFor(uid, now);
    // head and tail start empty, which keeps this member out of relays until its first post.
    room->second.members.push_back(Member{uid, *token, now, {}, {}, nullptr});
    seats.emplace(*token, room->first);
    return {token};
}

RoomManager::Relay RoomManager::post(std::string_view uid, std::string_view roomId, bool dead,
                                     const SharedText& state, std::shared_ptr<const PackedState> packed,
                                     bool /*takesPacked: every state comes with both*/,
                                     std::vector<Relayed>& others) {
    others.clear();
    const char* begin = state.text.data();
    if (roomId.data() < begin || roomId.data() + roomId.size() > begin + state.text.size())
        return Relay::REFUSED;
    std::lock_guard<std::mutex> guard(lock);
    auto seat = seats.find(roomId);  // the exact text: no other spelling names a seat
    if (seat == seats.end()) return Relay::REFUSED;
    auto room = rooms.find(seat->second);
    if (room == rooms.end()) return Relay::REFUSED;

    auto now = clock();
    auto& members = room->second.members;
    // Must come before findMember: erasing from the vector would invalidate the iterator it
    // returns.
    dropSilent(room->second, now);
    auto self = findMember(members, roomId);
    // A token is good only for the account it was given to; a seat that fell silent is gone.
    if (self == members.end() || self->uid != uid) {
        // Dropping the silent may have emptied the room even though this post is refused.
        eraseIfEmpty(room);
        return Relay::REFUSED;
    }
    if (dead) {
        seats.erase(self->token);
        members.erase(self);
        // The erase invalidated self; set to the end, it matches no member in the loop below, so
        // those left are all considered.
        self = members.end();
    } else {
        const size_t at = size_t(roomId.data() - begin);
        self->lastSeen = now;
        self->head = SharedText::slice(state.owner, state.text.substr(0, at));
        self->tail = SharedText::slice(state.owner, state.text.substr(at + roomId.size()));
        self->packed = std::move(packed);
    }
    others.reserve(members.size());
    for (auto it = members.begin(); it != members.end(); ++it)
        if (it != self && it->head) others.push_back(Relayed{it->head, room->second.number, it->tail, it->packed});
    // Comes last, since the loop still reads the room; it matters when a dead state freed the last
    // seat.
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

size_t RoomManager::seatCount() {
    std::lock_guard<std::mutex> guard(lock);
    return seats.size();
}

std::optional<long long> RoomManager::roomOf(std::string_view token) {
    std::lock_guard<std::mutex> guard(lock);
    // The map's std::less<> lets a string_view be looked up without building a string. Silence is
    // not checked here, so a seat not yet dropped still answers.
    auto seat = seats.find(token);
    if (seat == seats.end()) return std::nullopt;
    return seat->second;
}

std::vector<std::string> RoomManager::members(long long room) {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<std::string> uids;
    auto it = rooms.find(room);
    if (it != rooms.end())
        for (const auto& member : it->second.members) uids.push_back(member.uid);
    // Members stand in the order they joined, so they are sorted by uid here.
    std::sort(uids.begin(), uids.end());
    return uids;
}

}  // namespace svc
