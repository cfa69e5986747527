#include "service/Metrics.h"

#include <cstdio>

namespace svc {
namespace {

const char* const kMethodNames[Metrics::kMethods] = {"GET", "HEAD", "POST", "OTHER"};

void family(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

void sample(std::string& out, const std::string& nameAndLabels, uint64_t value) {
    out += nameAndLabels;
    out += ' ';
    out += std::to_string(value);
    out += '\n';
}

uint64_t load(const std::atomic<uint64_t>& counter) {
    return counter.load(std::memory_order_relaxed);
}

}  // namespace

void Metrics::request(Method method, int status, std::chrono::steady_clock::duration took) {
    if (status >= kLowestStatus && status < kLowestStatus + kStatuses)
        requests[size_t(method)][size_t(status - kLowestStatus)].fetch_add(1, std::memory_order_relaxed);
    const double seconds = std::chrono::duration<double>(took).count();
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    durations[bucket].fetch_add(1, std::memory_order_relaxed);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    durationMicros.fetch_add(uint64_t(micros > 0 ? micros : 0), std::memory_order_relaxed);
}

void Metrics::relay(bool gzip, size_t bytes) {
    relays[gzip].fetch_add(1, std::memory_order_relaxed);
    relayBytes[gzip].fetch_add(bytes, std::memory_order_relaxed);
}

std::string Metrics::text(size_t rooms, size_t players) const {
    std::string out;
    family(out, "snake_requests_total", "counter", "HTTP requests answered, by method and status.");
    for (size_t m = 0; m < kMethods; ++m)
        for (int s = 0; s < kStatuses; ++s)
            if (uint64_t n = load(requests[m][size_t(s)]))
                sample(out,
                       std::string("snake_requests_total{method=\"") + kMethodNames[m] + "\",status=\"" +
                           std::to_string(s + kLowestStatus) + "\"}",
                       n);

    family(out, "snake_request_duration_seconds", "histogram",
           "Time from a request's head to its reply being sent.");
    uint64_t cumulative = 0;
    char bound[32];
    for (size_t b = 0; b <= kBuckets.size(); ++b) {
        cumulative += load(durations[b]);
        if (b < kBuckets.size())
            std::snprintf(bound, sizeof bound, "%g", kBuckets[b]);
        else
            std::snprintf(bound, sizeof bound, "+Inf");
        sample(out, std::string("snake_request_duration_seconds_bucket{le=\"") + bound + "\"}", cumulative);
    }
    char sum[64];
    std::snprintf(sum, sizeof sum, "snake_request_duration_seconds_sum %.6f\n", double(load(durationMicros)) / 1e6);
    out += sum;
    sample(out, "snake_request_duration_seconds_count", cumulative);

    family(out, "snake_relays_total", "counter", "PK relay replies that carried states, by encoding.");
    sample(out, "snake_relays_total{encoding=\"plain\"}", load(relays[0]));
    sample(out, "snake_relays_total{encoding=\"gzip\"}", load(relays[1]));
    family(out, "snake_relay_bytes_total", "counter", "Body bytes of those replies, by encoding.");
    sample(out, "snake_relay_bytes_total{encoding=\"plain\"}", load(relayBytes[0]));
    sample(out, "snake_relay_bytes_total{encoding=\"gzip\"}", load(relayBytes[1]));

    family(out, "snake_rooms", "gauge", "PK rooms open.");
    sample(out, "snake_rooms", rooms);
    family(out, "snake_seated_players", "gauge", "Players holding a seat in a PK room.");
    sample(out, "snake_seated_players", players);
    family(out, "snake_storage_errors_total", "counter", "Requests answered 500 because storage failed.");
    sample(out, "snake_storage_errors_total", load(storageErrors));
    return out;
}

}  // namespace svc
