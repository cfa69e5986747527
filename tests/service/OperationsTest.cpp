// What operators and load balancers read: /health on the listen address (503 while storage
// fails), /metrics only on its own address (off by default), in the Prometheus text format with
// counters that move with the traffic.
#include <map>
#include <regex>
#include <sstream>

#include "ServiceFixture.h"

using namespace testing_service;

namespace {

// The samples of a Prometheus text page by name and labels; a line that breaks the format, or a
// sample of a family whose TYPE was not given before it, is a test failure.
std::map<std::string, double> parseMetrics(const std::string& page) {
    static const std::regex typeLine(R"(# TYPE ([a-zA-Z_:][a-zA-Z0-9_:]*) (counter|gauge|histogram|summary|untyped))");
    static const std::regex helpLine(R"(# HELP [a-zA-Z_:][a-zA-Z0-9_:]* .*)");
    static const std::regex sampleLine(
        R"(([a-zA-Z_:][a-zA-Z0-9_:]*)(\{[a-zA-Z_][a-zA-Z0-9_]*="[^"\\]*"(,[a-zA-Z_][a-zA-Z0-9_]*="[^"\\]*")*\})? ([-+]?[0-9.]+(e[-+]?[0-9]+)?|\+Inf|NaN))");
    std::map<std::string, std::string> types;
    std::map<std::string, double> samples;
    std::istringstream lines(page);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, typeLine)) {
            types[m[1]] = m[2];
        } else if (!std::regex_match(line, helpLine)) {
            EXPECT_TRUE(std::regex_match(line, m, sampleLine)) << "not Prometheus text: " << line;
            if (m.empty()) continue;
            std::string family = m[1];
            for (const char* suffix : {"_bucket", "_sum", "_count"})
                if (!types.count(family) && family.size() > strlen(suffix) &&
                    family.compare(family.size() - strlen(suffix), std::string::npos, suffix) == 0)
                    family.resize(family.size() - strlen(suffix));
            EXPECT_TRUE(types.count(family)) << "no TYPE before " << line;
            samples[std::string(m[1]) + std::string(m[2])] = std::stod(m[4]);
        }
    }
    return samples;
}

}  // namespace

class OperationsTest : public ServiceTest {
protected:
    void adjust(svc::Settings& s) override {
        s.metricsHost = "127.0.0.1";
        s.metricsPort = 0;  // any free port
    }
    std::map<std::string, double> scrape() {
        Client metrics(service->metricsPort());
        auto reply = metrics.ask("GET", "/metrics");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.header("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
        return parseMetrics(reply.body);
    }
    std::filesystem::path database() const { return dir.path / svc::Service::kDatabaseFile; }
};

TEST_F(OperationsTest, HealthTellsStorageAndRoomsAndFailsWhileStorageFails) {
    auto healthy = client->ask("GET", "/health");
    EXPECT_EQ(healthy.status, 200);
    EXPECT_EQ(healthy.header("Content-Type"), "application/json");
    EXPECT_EQ(healthy.body, R"({"storage":"ok","rooms":0,"players":0})");
    form("method=battle&uid=a");
    form("method=battle&uid=b");
    EXPECT_EQ(client->ask("GET", "/health").body, R"({"storage":"ok","rooms":1,"players":2})");
    EXPECT_EQ(client->ask("HEAD", "/health").status, 200);

    breakTable(database(), "t_setting");
    auto failing = client->ask("GET", "/health");
    EXPECT_EQ(failing.status, 503);
    EXPECT_EQ(failing.body, R"({"storage":"failed","rooms":1,"players":2})");
    repairTable(database(), "t_setting");
    EXPECT_EQ(client->ask("GET", "/health").status, 200);
}

TEST_F(OperationsTest, EachAddressServesOnlyItsOwnPaths) {
    auto posted = client->post("/health", "");
    EXPECT_EQ(posted.status, 405);
    EXPECT_EQ(posted.header("Allow"), "GET, HEAD");
    EXPECT_EQ(client->ask("GET", "/metrics").status, 404);  // never on the public address
    EXPECT_EQ(client->ask("GET", svc::Api::kFormPath.data()).status, 405);

    Client metrics(service->metricsPort());
    EXPECT_EQ(metrics.ask("GET", "/health").status, 404);
    EXPECT_EQ(metrics.form("method=checkNet").status, 404);
    EXPECT_EQ(metrics.post("/metrics", "").status, 405);
}

TEST_F(OperationsTest, CountersMoveWithTraffic) {
    auto before = scrape();
    std::string a = form("method=battle&uid=a"), b = form("method=battle&uid=b");
    const std::string state = [](const std::string& seat) {
        return "method=sendInfo&infoStr={\"uid\":\"a\",\"name\":\"A\",\"roomId\":\"" + seat +
               "\",\"playerId\":1,\"curSpeedScale\":1,\"len\":1,\"breakNum\":0,\"snakeScale\":0.7,"
               "\"isInvincible\":0,\"status\":0,\"dirX\":1,\"dirY\":0,\"posXList\":[1,2,3,4,5,6],"
               "\"posYList\":[1,2,3,4,5,6],\"updateTime\":1}";
    }(a);
    std::string bState = state;
    bState.replace(bState.find("\"uid\":\"a\""), 9, "\"uid\":\"b\"").replace(bState.find(a), a.size(), b);
    form(state);
    size_t relayedBytes = form(bState).size();  // one relay, plain
    relayedBytes += client->post(svc::Api::kFormPath.data(), bState, "", "gzip").body.size();  // b's state was not packed
    breakTable(database(), "t_account");
    EXPECT_EQ(client->form("method=getUserById&uid=alice").status, 500);
    repairTable(database(), "t_account");
    client->ask("DELETE", svc::Api::kFormPath.data());

    auto after = scrape();
    auto moved = [&](const std::string& key) { return after[key] - before[key]; };
    EXPECT_EQ(moved(R"(snake_requests_total{method="POST",status="200"})"), 5);
    EXPECT_EQ(moved(R"(snake_requests_total{method="POST",status="500"})"), 1);
    EXPECT_EQ(moved(R"(snake_requests_total{method="OTHER",status="405"})"), 1);
    EXPECT_EQ(moved(R"(snake_relays_total{encoding="plain"})"), 2);
    EXPECT_EQ(moved(R"(snake_relay_bytes_total{encoding="plain"})"), double(relayedBytes));
    EXPECT_EQ(moved("snake_storage_errors_total"), 1);
    EXPECT_EQ(after["snake_rooms"], 1);
    EXPECT_EQ(after["snake_seated_players"], 2);
    // The histogram: buckets cumulative, the last one everything, and it counted these requests.
    double last = 0;
    for (double bound : svc::Metrics::kBuckets) {
        char key[96];
        std::snprintf(key, sizeof key, "snake_request_duration_seconds_bucket{le=\"%g\"}", bound);
        ASSERT_TRUE(after.count(key)) << key;
        EXPECT_GE(after[key], last);
        last = after[key];
    }
    EXPECT_GE(after[R"(snake_request_duration_seconds_bucket{le="+Inf"})"], last);
    EXPECT_EQ(after[R"(snake_request_duration_seconds_bucket{le="+Inf"})"],
              after["snake_request_duration_seconds_count"]);
    EXPECT_GE(moved("snake_request_duration_seconds_count"), 7);
}

TEST_F(ServiceTest, MetricsAreServedNowhereByDefault) {
    EXPECT_EQ(service->metricsPort(), 0);
    EXPECT_EQ(client->ask("GET", "/metrics").status, 404);
    EXPECT_EQ(client->ask("GET", "/health").status, 200);
}
