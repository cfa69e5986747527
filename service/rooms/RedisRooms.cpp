/*
 * Turns requests to the rooms into calls of the Lua script and reads the replies back into the
 * types of Rooms. Seats and states live on the server; this process keeps just the known map from
 * token to room number, under knownLock. join and post fill that map, and knownRoomOf reads it
 * without a round trip. A null reply from the pool becomes unavailable in join and post, and zero,
 * none or an empty list in the queries.
 */
#include "service/rooms/RedisRooms.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cstdlib>

#include "service/rooms/RoomScript.h"
#include "service/rooms/SeatToken.h"

namespace svc {
namespace {

// Tokens this instance remembers the rooms of; past this the memory starts afresh (the rooms
// are then asked again, at a cost of one unpacked state per seat).
constexpr size_t kKnownSeatsAtMost = 1 << 16;

std::string_view textOf(const redisReply* reply) {
    return reply && (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS)
               ? std::string_view(reply->str, reply->len)
               : std::string_view();
}

// Takes both forms the script answers in: count gives integers, while join, post and room give the
// number as text. Nil, empty text or trailing characters, as in "12x", give none.
std::optional<long long> numberOf(const redisReply* reply) {
    if (reply && reply->type == REDIS_REPLY_INTEGER) return reply->integer;
    std::string text(textOf(reply));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return n;
}

// A packed state as the rooms keep it: "CRC LENGTH " and the deflate bytes.
std::string pieceOf(const PackedState& packed) {
    std::string piece = std::to_string(packed.crc()) + ' ' + std::to_string(packed.length()) + ' ';
    piece += packed.deflated();
    return piece;
}

// Splits at the first two spaces alone, since the deflate bytes may hold spaces too: "123 4567 "
// and the bytes give crc 123 and length 4567.
std::shared_ptr<const PackedState> packedOf(std::string_view piece) {
    const size_t first = piece.find(' '), second = piece.find(' ', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) return nullptr;
    const std::string crc(piece.substr(0, first)), length(piece.substr(first + 1, second - first - 1));
    char* end = nullptr;
    const unsigned long long crcValue = std::strtoull(crc.c_str(), &end, 10);
    // strtoull also leaves end at the terminator for an empty text, so that case needs its own
    // test.
    if (*end != '\0' || crc.empty()) return nullptr;
    const unsigned long long lengthValue = std::strtoull(length.c_str(), &end, 10);
    if (*end != '\0' || length.empty()) return nullptr;
    return std::make_shared<const PackedState>(std::string(piece.substr(second + 1)), uint32_t(crcValue),
                                               size_t(lengthValue));
}

}  // namespace

std::unique_ptr<RedisRooms> RedisRooms::open(const std::string& uri, size_t connections, int roomSize,
                                             std::chrono::milliseconds timeout, Clock clock, std::string& error) {
    auto pool = RedisPool::open(uri, connections, kRoomScript, error);
    if (!pool) return nullptr;
    return std::unique_ptr<RedisRooms>(new RedisRooms(std::move(pool), roomSize, timeout, std::move(clock)));
}

// Room size and key lifetime are kept as text, the form the script's arguments take. A time-out of
// 5000 ms gives max(15000, 30000) = 30000, one of 20000 ms gives 60000.
RedisRooms::RedisRooms(std::unique_ptr<RedisPool> pool, int roomSize, std::chrono::milliseconds timeout,
                       Clock clock)
    : pool(std::move(pool)),
      roomSize(std::to_string(roomSize > 0 ? roomSize : 1)),
      timeoutMs(timeout.count()),
      // Long enough that a member is always dropped for its silence before its keys go.
      ttlMs(std::to_string(std::max<long long>(3 * timeout.count(), 30000))),
      clock(std::move(clock)) {}

long long RedisRooms::nowMs() const {
    // The steady clock's epoch can differ between machines, so without a given clock the system
    // clock is used, whose times instances can compare.
    auto since = clock ? clock().time_since_epoch() : std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

void RedisRooms::remember(std::string_view token, long long room) {
    std::lock_guard<std::mutex> guard(knownLock);
    if (known.size() >= kKnownSeatsAtMost) known.clear();
    known.emplace(std::string(token), room);
}

void RedisRooms::forget(std::string_view token) {
    std::lock_guard<std::mutex> guard(knownLock);
    known.erase(std::string(token));
}

Rooms::Joined RedisRooms::join(const std::string& uid) {
    auto token = newSeatToken();
    if (!token) return {};
    const long long now = nowMs();
    const std::string nowText = std::to_string(now), oldest = std::to_string(now - timeoutMs);
    auto reply = pool->run({"join", *token, uid, nowText, oldest, roomSize, ttlMs});
    auto room = numberOf(reply.get());
    if (!room) return {std::nullopt, true};
    remember(*token, *room);
    return {token};
}

Rooms::Relay RedisRooms::post(std::string_view uid, std::string_view roomId, bool dead, const SharedText& state,
                              std::shared_ptr<const PackedState> packed, bool takesPacked,
                              std::vector<Relayed>& others) {
    others.clear();
    // The cut below is worked out from pointers, so roomId must view the buffer of state; a view
    // from elsewhere is refused first.
    const char* begin = state.text.data();
    if (roomId.data() < begin || roomId.data() + roomId.size() > begin + state.text.size())
        return Relay::REFUSED;
    // For {"roomId":"T1","x":1} this is 11: head ends with the opening quote, tail starts with the
    // closing one, and the script joins them around the room's number.
    const size_t at = size_t(roomId.data() - begin);
    // A dead state is never relayed: it is not sent along.
    const std::string_view head = dead ? std::string_view() : state.text.substr(0, at);
    const std::string_view tail = dead ? std::string_view() : state.text.substr(at + roomId.size());
    const long long now = nowMs();
    const std::string nowText = std::to_string(now), oldest = std::to_string(now - timeoutMs);
    // An empty piece marks a state that came unpacked; the script then falls back to texts for a
    // member who would have received it.
    const std::string piece = packed ? pieceOf(*packed) : std::string();
    auto reply = pool->run({"post", roomId, uid, dead ? "1" : "0", nowText, oldest, ttlMs, head, tail, piece,
                            takesPacked ? "1" : "0"});
    if (!reply || reply->type != REDIS_REPLY_ARRAY) return Relay::UNAVAILABLE;
    // The script refuses with an empty array; an accepted post brings at least the room and the
    // kind of list.
    if (reply->elements < 2) return Relay::REFUSED;
    auto room = numberOf(reply->element[0]);
    // The seat may have been given by another instance, so its room is learned here as well as in
    // join.
    if (room && !dead) remember(roomId, *room);
    if (dead) forget(roomId);

    // The texts stay in the server's reply, which the relay's pieces keep alive.
    static const std::string kNoOwnerText;
    // The aliasing constructor shares the reply's reference count while pointing at the static
    // string, which gives the slices an owner of the type they take.
    const std::shared_ptr<const std::string> owner(reply, &kNoOwnerText);
    const bool allPacked = textOf(reply->element[1]) == "p";
    others.reserve(reply->elements);
    if (allPacked) {
        // States start at 2, after the room and the kind. packedOf copies the bytes out of the
        // reply, and a piece it cannot read is left out.
        for (size_t i = 2; i < reply->elements; ++i)
            if (auto piece = packedOf(textOf(reply->element[i]))) others.push_back(Relayed{{}, {}, {}, piece});
    } else {
        // The script has already put the number in, so the whole text goes into head.
        for (size_t i = 2; i < reply->elements; ++i)
            others.push_back(Relayed{SharedText::slice(owner, textOf(reply->element[i])), {}, {}, nullptr});
    }
    return Relay::RELAYED;
}

void RedisRooms::sweep() {
    pool->run({"sweep", std::to_string(nowMs() - timeoutMs), ttlMs});
}

size_t RedisRooms::roomCount() {
    auto reply = pool->run({"count"});
    // A failed call gives 0, just as an empty server does. Silent members not yet dropped are
    // still counted.
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) return 0;
    return size_t(numberOf(reply->element[0]).value_or(0));
}

size_t RedisRooms::seatCount() {
    auto reply = pool->run({"count"});
    if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements != 2) return 0;
    return size_t(numberOf(reply->element[1]).value_or(0));
}

std::optional<long long> RedisRooms::roomOf(std::string_view token) {
    auto reply = pool->run({"room", token});
    return numberOf(reply.get());
}

std::optional<long long> RedisRooms::knownRoomOf(std::string_view token) {
    std::lock_guard<std::mutex> guard(knownLock);
    auto it = known.find(std::string(token));
    if (it == known.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> RedisRooms::members(long long room) {
    auto reply = pool->run({"members", std::to_string(room)});
    std::vector<std::string> uids;
    if (reply && reply->type == REDIS_REPLY_ARRAY)
        for (size_t i = 0; i < reply->elements; ++i) uids.emplace_back(textOf(reply->element[i]));
    // The script lists members by when they were last heard from, hence the sort.
    std::sort(uids.begin(), uids.end());
    return uids;
}

}  // namespace svc
