#pragma once
// The PK rooms kept in a Redis server that several instances share, so that the members of one
// room may post through any of them; see Rooms for what they do. Each request is one call of
// the rooms script (one round trip, one atomic step on the server). Times are the clock's
// milliseconds, the same on every instance (wall-clock time unless a test gives a clock). The
// packed piece of each state is kept beside it, so that relays go out gzipped through any
// instance.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/rooms/RedisPool.h"
#include "service/rooms/Rooms.h"

namespace svc {

class RedisRooms : public Rooms {
public:
    // The rooms on the server of uri (redis://HOST:PORT/DB) over up to connections connections;
    // none with error naming the server when it cannot be reached. No clock: wall-clock time.
    static std::unique_ptr<RedisRooms> open(const std::string& uri, size_t connections, int roomSize,
                                            std::chrono::milliseconds timeout, Clock clock, std::string& error);

    Joined join(const std::string& uid) override;
    Relay post(std::string_view uid, std::string_view roomId, bool dead, const SharedText& state,
               std::shared_ptr<const PackedState> packed, bool takesPacked,
               std::vector<Relayed>& others) override;
    void sweep() override;
    size_t roomCount() override;
    size_t seatCount() override;
    std::optional<long long> roomOf(std::string_view token) override;
    // From the rooms this instance has seen the token in: a seat never changes rooms.
    std::optional<long long> knownRoomOf(std::string_view token) override;
    std::vector<std::string> members(long long room) override;

private:
    RedisRooms(std::unique_ptr<RedisPool> pool, int roomSize, std::chrono::milliseconds timeout, Clock clock);
    long long nowMs() const;
    void remember(std::string_view token, long long room);
    void forget(std::string_view token);

    std::unique_ptr<RedisPool> pool;
    const std::string roomSize;
    const long long timeoutMs;
    const std::string ttlMs;  // how long a key outlives its last use
    Clock clock;
    std::mutex knownLock;
    std::unordered_map<std::string, long long> known;  // token -> room number, as seen here
};

}  // namespace svc
