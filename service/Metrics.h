#pragma once
// What the service counts for its operator, read as Prometheus text on the metrics address:
// requests by method and status, relays and their bytes by encoding, request durations as a
// histogram, storage errors; the rooms and seated players are read from the rooms when asked.
// Counting is a few relaxed atomic additions: it is on every relay's path.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace svc {

class Metrics {
public:
    enum class Method { GET, HEAD, POST, OTHER };
    static constexpr size_t kMethods = 4;

    // One answered request, its status and the time from its head to its reply.
    void request(Method method, int status, std::chrono::steady_clock::duration took);
    void relay(bool gzip, size_t bytes);
    void storageError() { storageErrors.fetch_add(1, std::memory_order_relaxed); }

    // The text of every metric; rooms and players as the rooms count them now.
    std::string text(size_t rooms, size_t players) const;

    // Upper bounds of the duration buckets, in seconds (the last, +Inf, is implied).
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    5};

private:
    static constexpr int kLowestStatus = 100, kStatuses = 500;  // 100 to 599
    std::array<std::array<std::atomic<uint64_t>, kStatuses>, kMethods> requests{};
    std::array<std::atomic<uint64_t>, kBuckets.size() + 1> durations{};  // not cumulative
    std::atomic<uint64_t> durationMicros{0};
    std::array<std::atomic<uint64_t>, 2> relays{}, relayBytes{};  // plain, gzip
    std::atomic<uint64_t> storageErrors{0};
};

}  // namespace svc
