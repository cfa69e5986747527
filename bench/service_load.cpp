// Load generator for snake-service: N simulated PK players, each on its own keep-alive
// connection, join a room and post a state RATE times a second, written by the game's own
// state writer. Reports throughput and latency percentiles. Latency is measured from when a post was due, not when it went out, so a
// slow server cannot hide its backlog. By default it starts build/snake-service itself, pinned
// to one core with taskset, and keeps its own threads off that core.
//
//   service_load [--players 1000] [--rate 33] [--seconds 20] [--warmup 3] [--len 20]
//                [--threads 4] [--core 0] [--gzip 0|1] [--service PATH | --connect HOST:PORT]
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "service/BoundPort.h"

extern char** environ;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

struct Options {
    int players = 1000;
    double rate = 33;  // posts per second per player
    int seconds = 20;
    int warmup = 3;
    int len = 20;  // segments per snake: 6 trail points each
    int threads = 4;
    int core = 0;
    bool gzip = false;
    std::string service;
    std::string connect;
};

// What one client thread measured after the warm-up.
struct Tally {
    std::vector<uint32_t> latencyUs;
    uint64_t replyBytes = 0;
    uint64_t relayed = 0;  // replies that carried states (not "-1")
    uint64_t errors = 0;
};

// One player: a connection, a room, a snake that wanders, a post every period.
class Player : public std::enable_shared_from_this<Player> {
public:
    Player(asio::io_context& io, tcp::endpoint server, int index, const Options& o,
           Clock::time_point measureFrom, Clock::time_point stopAt, Tally& tally)
        : stream(io),
          timer(io),
          server(server),
          options(o),
          measureFrom(measureFrom),
          stopAt(stopAt),
          tally(tally) {
        uid = "bench" + std::to_string(index);
        std::mt19937 rng(index);
        x = double(1500 + rng() % 6000);  // the trail stays on the 9600 x 5200 map
        y = double(1500 + rng() % 2000);
        angle = double(rng() % 628) / 100;
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.rate));
        phase = period * (rng() % 1000) / 1000;
    }

    void start() {
        stream.async_connect(server, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->fail();
            self->stream.socket().set_option(tcp::no_delay(true));
            self->post("method=battle&uid=" + self->uid, [self] {
                self->room = self->response.body();
                self->due = Clock::now() + self->phase;
                self->wait();
            });
        });
    }

private:
    template <class Next>
    void post(std::string body, Next next) {
        request = {http::verb::post, "/VurezIvered/SnakeService", 11};
        request.set(http::field::host, "127.0.0.1");
        if (options.gzip) request.set(http::field::accept_encoding, "gzip");
        request.body() = std::move(body);
        request.prepare_payload();
        http::async_write(stream, request, [self = shared_from_this(), next](beast::error_code ec, size_t) {
            if (ec) return self->fail();
            self->response = {};
            http::async_read(self->stream, self->buffer, self->response,
                             [self, next](beast::error_code ec, size_t) {
                                 if (ec) return self->fail();
                                 next();
                             });
        });
    }

    void wait() {
        if (due >= stopAt) return;
        timer.expires_at(due);
        timer.async_wait([self = shared_from_this()](beast::error_code) { self->send(); });
    }

    void send() {
        Clock::time_point sentFor = due;
        post("method=sendInfo&infoStr=" + state(), [self = shared_from_this(), sentFor] {
            auto now = Clock::now();
            if (sentFor >= self->measureFrom) {
                auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - sentFor).count();
                self->tally.latencyUs.push_back(uint32_t(std::max<long long>(us, 0)));
                self->tally.replyBytes += self->response.body().size();
                if (self->response.body() != "-1") ++self->tally.relayed;
            }
            // The game sends on its own clock; a late reply delays the next post, which then
            // counts as late too.
            self->due += self->period;
            if (self->due < now) self->due = now;
            self->wait();
        });
    }

    // The state the game samples and writes (its own writer): a head moving 8 px a frame on a
    // slow circle, every segment's six trail points behind it, truncated toward zero.
    std::string state() {
        angle += 0.05;
        x += 8 * std::cos(angle);
        y += 8 * std::sin(angle);
        UserInfo::InitRealSnakeInfo& s = sample;
        s.uid = uid;
        s.name = "Player " + uid;
        s.roomId = room;
        s.playerId = 7;
        s.breakNum = 2;
        s.len = options.len;
        s.dirX = static_cast<float>(std::cos(angle));  // the game's heading is a float vector
        s.dirY = static_cast<float>(std::sin(angle));
        s.posXList.clear();
        s.posYList.clear();
        for (int i = 0; i < options.len * 6; ++i) {
            s.posXList.push_back(static_cast<int>(static_cast<float>(x - i * 8 * s.dirX)));
            s.posYList.push_back(static_cast<int>(static_cast<float>(y - i * 8 * s.dirY)));
        }
        s.updateTime = static_cast<unsigned>(std::time(nullptr));
        return NetworkUtil::stateJson(s);
    }

    void fail() {
        ++tally.errors;
        beast::error_code ignored;
        stream.socket().close(ignored);
    }

    beast::tcp_stream stream;
    asio::steady_timer timer;
    tcp::endpoint server;
    const Options& options;
    Clock::time_point measureFrom, stopAt, due;
    Clock::duration period, phase;
    Tally& tally;
    std::string uid, room;
    double x = 0, y = 0, angle = 0;
    UserInfo::InitRealSnakeInfo sample;
    beast::flat_buffer buffer;
    http::request<http::string_body> request;
    http::response<http::string_body> response;
};

bool parse(int argc, char** argv, Options& o) {
    std::map<std::string, std::string> named;
    for (int i = 1; i + 1 < argc; i += 2) named[argv[i]] = argv[i + 1];
    if (argc % 2 == 0) return false;
    for (const auto& [key, value] : named) {
        if (key == "--players")
            o.players = std::stoi(value);
        else if (key == "--rate")
            o.rate = std::stod(value);
        else if (key == "--seconds")
            o.seconds = std::stoi(value);
        else if (key == "--warmup")
            o.warmup = std::stoi(value);
        else if (key == "--len")
            o.len = std::stoi(value);
        else if (key == "--threads")
            o.threads = std::stoi(value);
        else if (key == "--core")
            o.core = std::stoi(value);
        else if (key == "--gzip")
            o.gzip = value == "1";
        else if (key == "--service")
            o.service = value;
        else if (key == "--connect")
            o.connect = value;
        else
            return false;
    }
    return o.players > 0 && o.rate > 0 && o.seconds > 0 && o.threads > 0;
}

// Starts snake-service pinned to one core with one I/O thread; its port comes from its log.
pid_t startService(const Options& o, const std::string& dataDir, const std::string& log, uint16_t& port) {
    std::string core = std::to_string(o.core);
    std::vector<std::string> args = {"taskset",  "-c",          core,     o.service, "serve",
                                     "--listen", "127.0.0.1:0", "--data", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SNAKE_SERVICE_THREADS", "1", 1);
    setenv("SNAKE_SERVICE_ROOM_TIMEOUT", "60", 1);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "taskset", &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    if (pid > 0) port = svc::waitForBoundPort(log).value_or(0);
    return pid;
}

// CPU seconds (user + system) the process has used so far, from /proc; 0 when unknown.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3..13 precede utime and stime
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

double percentile(const std::vector<uint32_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = std::min(sorted.size() - 1, size_t(p / 100.0 * double(sorted.size())));
    return sorted[i] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: see the comment at the top of bench/service_load.cpp\n");
        return 2;
    }
    // Every player holds a socket, and so does the service for it.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    pid_t child = -1;
    std::filesystem::path scratch;
    std::string host = "127.0.0.1";
    uint16_t port = 0;
    if (o.connect.empty()) {
        if (o.service.empty()) {
            const char* build = std::getenv("SNAKE_BUILD");
            o.service =
                build ? std::string(build) + "/snake-service"
                      : (std::filesystem::path(argv[0]).parent_path() / ".." / "snake-service").string();
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "service-load-XXXXXX").string();
        scratch = mkdtemp(pattern.data());
        child = startService(o, (scratch / "data").string(), (scratch / "service.log").string(), port);
        if (child <= 0 || port == 0) {
            std::fprintf(stderr, "service_load: could not start %s\n", o.service.c_str());
            return 1;
        }
        // Keep the load generator off the service's core.
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (unsigned c = 0; c < std::thread::hardware_concurrency(); ++c)
            if (int(c) != o.core) CPU_SET(c, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
    } else {
        size_t colon = o.connect.rfind(':');
        host = o.connect.substr(0, colon);
        port = uint16_t(std::stoi(o.connect.substr(colon + 1)));
    }

    tcp::endpoint server(asio::ip::make_address(host), port);
    auto start = Clock::now();
    auto measureFrom = start + std::chrono::seconds(o.warmup);
    auto stopAt = measureFrom + std::chrono::seconds(o.seconds);
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<Tally> tallies(o.threads);
    for (int t = 0; t < o.threads; ++t) contexts.push_back(std::make_unique<asio::io_context>(1));
    for (int i = 0; i < o.players; ++i) {
        int t = i % o.threads;
        std::make_shared<Player>(*contexts[t], server, i, o, measureFrom, stopAt, tallies[t])->start();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < o.threads; ++t) threads.emplace_back([&, t] { contexts[t]->run(); });
    // The service's own CPU time over the measured window: what one request costs it, whatever
    // else the machine is running.
    double cpuUsed = 0;
    if (child > 0) {
        std::this_thread::sleep_until(measureFrom);
        double before = cpuSeconds(child);
        std::this_thread::sleep_until(stopAt);
        cpuUsed = cpuSeconds(child) - before;
    }
    for (auto& th : threads) th.join();

    Tally all;
    for (auto& t : tallies) {
        all.latencyUs.insert(all.latencyUs.end(), t.latencyUs.begin(), t.latencyUs.end());
        all.replyBytes += t.replyBytes;
        all.relayed += t.relayed;
        all.errors += t.errors;
    }
    std::sort(all.latencyUs.begin(), all.latencyUs.end());
    size_t n = all.latencyUs.size();
    std::printf("players %d, %.0f posts/s each, snake length %d, %d s measured after %d s warm-up%s\n",
                o.players, o.rate, o.len, o.seconds, o.warmup, o.gzip ? ", gzip asked" : "");
    std::printf(
        "requests %zu, throughput %.0f req/s (offered %.0f), relayed replies %.1f%%, mean reply %.0f B\n", n,
        double(n) / o.seconds, o.players * o.rate, n ? 100.0 * double(all.relayed) / double(n) : 0.0,
        n ? double(all.replyBytes) / double(n) : 0.0);
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f; connection errors %llu\n",
                percentile(all.latencyUs, 50), percentile(all.latencyUs, 90), percentile(all.latencyUs, 99),
                percentile(all.latencyUs, 99.9), n ? all.latencyUs.back() / 1000.0 : 0.0,
                (unsigned long long)all.errors);
    if (cpuUsed > 0 && n > 0)
        std::printf("service CPU %.0f%% of one core, %.1f us per request (one core at 100%%: %.0f req/s)\n",
                    100 * cpuUsed / o.seconds, 1e6 * cpuUsed / double(n), double(n) / cpuUsed);

    if (child > 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return all.errors == 0 ? 0 : 1;
}
