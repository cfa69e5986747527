// Load generator for snake-service: N simulated PK players, each on its own keep-alive
// connection, join a room and post a state RATE times a second, written by the game's own
// state writer. Reports throughput, latency percentiles, bytes per player per second on the
// wire (reply heads and bodies) and the service's CPU per request. Latency is measured from
// when a post was due, not when it went out, so a slow server cannot hide its backlog. By
// default it starts build/snake-service itself, pinned to one core with taskset, and keeps its
// own threads off that core.
//
// --compare 1 runs the same load three times in one go, each against a fresh server on the same
// core: plain relays, relays with gzip asked, and nginx (--nginx PATH, default /usr/sbin/nginx,
// skipped when missing) answering "-1" to everything, the ceiling of a trivial reply.
//
//   service_load [--players 1000] [--rate 33] [--seconds 20] [--warmup 3] [--len 20]
//                [--threads 4] [--core 0] [--gzip 0|1] [--compare 0|1] [--nginx PATH]
//                [--service PATH | --connect HOST:PORT]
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

#include "bench/TrailState.h"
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
    bool compare = false;
    std::string nginx = "/usr/sbin/nginx";
    std::string service;
    std::string connect;
};

// What one client thread measured after the warm-up.
struct Tally {
    std::vector<uint32_t> latencyUs;
    uint64_t replyBytes = 0;
    uint64_t wireBytes = 0;  // reply heads and bodies as read from the socket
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
          tally(tally),
          trail(index, o.len) {
        std::mt19937 rng{static_cast<unsigned>(index)};
        rng.discard(3);  // the trail's start took the first three
        period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.rate));
        phase = period * (rng() % 1000) / 1000;
    }

    void start() {
        stream.async_connect(server, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->fail();
            self->stream.socket().set_option(tcp::no_delay(true));
            self->post("method=battle&uid=" + self->trail.id(), [self] {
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
                             [self, next](beast::error_code ec, size_t n) {
                                 if (ec) return self->fail();
                                 self->lastReplyBytes = n;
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
        post("method=sendInfo&infoStr=" + trail.next(room), [self = shared_from_this(), sentFor] {
            auto now = Clock::now();
            if (sentFor >= self->measureFrom) {
                auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - sentFor).count();
                self->tally.latencyUs.push_back(uint32_t(std::max<long long>(us, 0)));
                self->tally.replyBytes += self->response.body().size();
                self->tally.wireBytes += self->lastReplyBytes;
                if (self->response.body() != "-1") ++self->tally.relayed;
            }
            // The game sends on its own clock; a late reply delays the next post, which then
            // counts as late too.
            self->due += self->period;
            if (self->due < now) self->due = now;
            self->wait();
        });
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
    TrailState trail;
    std::string room;
    size_t lastReplyBytes = 0;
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
        else if (key == "--compare")
            o.compare = value == "1";
        else if (key == "--nginx")
            o.nginx = value;
        else if (key == "--service")
            o.service = value;
        else if (key == "--connect")
            o.connect = value;
        else
            return false;
    }
    return o.players > 0 && o.rate > 0 && o.seconds > 0 && o.threads > 0;
}

// Runs program with args pinned to the bench's core, stderr to log.
pid_t spawnPinned(const Options& o, std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), {"taskset", "-c", std::to_string(o.core)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "taskset", &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Starts snake-service pinned to one core with one I/O thread; its port comes from its log.
pid_t startService(const Options& o, const std::string& dataDir, const std::string& log, uint16_t& port) {
    setenv("SNAKE_SERVICE_THREADS", "1", 1);
    setenv("SNAKE_SERVICE_ROOM_TIMEOUT", "60", 1);
    pid_t pid = spawnPinned(o, {o.service, "serve", "--listen", "127.0.0.1:0", "--data", dataDir}, log);
    if (pid > 0) port = svc::waitForBoundPort(log).value_or(0);
    return pid;
}

// A port free right now (the system's pick for a socket closed again).
uint16_t freePort() {
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

// True once something accepts connections on port, waiting at most five seconds.
bool waitForListener(uint16_t port) {
    for (int i = 0; i < 500; ++i) {
        asio::io_context io;
        tcp::socket socket(io);
        beast::error_code ec;
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
        if (!ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// nginx in one process on the bench's core, answering "-1" to every request on keep-alive
// connections: what a trivial reply costs a server built for nothing else.
pid_t startNginx(const Options& o, const std::filesystem::path& dir, uint16_t& port) {
    port = freePort();
    std::filesystem::create_directories(dir);
    std::ofstream conf(dir / "nginx.conf");
    conf << "master_process off;\ndaemon off;\nworker_processes 1;\nworker_rlimit_nofile 65536;\n"
         << "pid " << (dir / "nginx.pid").string() << ";\nerror_log stderr error;\n"
         << "events { worker_connections 65536; }\n"
         << "http { access_log off; keepalive_requests 100000000; keepalive_timeout 120s;\n"
         << "  client_body_temp_path " << dir.string() << ";\n"
         << "  server { listen 127.0.0.1:" << port << "; location / { return 200 \"-1\"; } } }\n";
    conf.close();
    pid_t pid = spawnPinned(o, {o.nginx, "-p", dir.string(), "-c", (dir / "nginx.conf").string()},
                            (dir / "nginx.log").string());
    if (pid > 0 && !waitForListener(port)) port = 0;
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

// What one run measured.
struct Result {
    std::string label;
    Tally all;
    double cpuUsed = 0;  // the server's CPU seconds over the measured window
    bool ran = false;
};

// The load against host:port for the measured window; the server's CPU from child when known.
Result runLoad(const Options& o, const std::string& host, uint16_t port, pid_t child, std::string label) {
    tcp::endpoint server(asio::ip::make_address(host), port);
    auto start = Clock::now();
    auto measureFrom = start + std::chrono::seconds(o.warmup);
    auto stopAt = measureFrom + std::chrono::seconds(o.seconds);
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<Tally> tallies(size_t(o.threads));
    for (int t = 0; t < o.threads; ++t) contexts.push_back(std::make_unique<asio::io_context>(1));
    for (int i = 0; i < o.players; ++i) {
        int t = i % o.threads;
        std::make_shared<Player>(*contexts[size_t(t)], server, i, o, measureFrom, stopAt, tallies[size_t(t)])
            ->start();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < o.threads; ++t) threads.emplace_back([&, t] { contexts[size_t(t)]->run(); });
    // The server's own CPU time over the measured window: what one request costs it, whatever
    // else the machine is running.
    Result r;
    r.label = std::move(label);
    r.ran = true;
    if (child > 0) {
        std::this_thread::sleep_until(measureFrom);
        double before = cpuSeconds(child);
        std::this_thread::sleep_until(stopAt);
        r.cpuUsed = cpuSeconds(child) - before;
    }
    for (auto& th : threads) th.join();
    for (auto& t : tallies) {
        r.all.latencyUs.insert(r.all.latencyUs.end(), t.latencyUs.begin(), t.latencyUs.end());
        r.all.replyBytes += t.replyBytes;
        r.all.wireBytes += t.wireBytes;
        r.all.relayed += t.relayed;
        r.all.errors += t.errors;
    }
    std::sort(r.all.latencyUs.begin(), r.all.latencyUs.end());
    return r;
}

void stopChild(pid_t child) {
    if (child <= 0) return;
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
}

// Starts a fresh snake-service in scratch, runs the load against it and stops it.
Result runService(Options o, bool gzip, const std::filesystem::path& scratch) {
    o.gzip = gzip;
    const std::string name = gzip ? "gzip" : "plain";
    uint16_t port = 0;
    pid_t child = startService(o, (scratch / (name + "-data")).string(), (scratch / (name + ".log")).string(), port);
    if (child <= 0 || port == 0) {
        std::fprintf(stderr, "service_load: could not start %s\n", o.service.c_str());
        stopChild(child);
        return {};
    }
    Result r = runLoad(o, "127.0.0.1", port, child, gzip ? "relay, gzip" : "relay, plain");
    stopChild(child);
    return r;
}

Result runNginx(const Options& o, const std::filesystem::path& scratch) {
    if (access(o.nginx.c_str(), X_OK) != 0) {
        std::printf("(no nginx at %s: its ceiling is left out)\n", o.nginx.c_str());
        return {};
    }
    uint16_t port = 0;
    pid_t child = startNginx(o, scratch / "nginx", port);
    if (child <= 0 || port == 0) {
        std::fprintf(stderr, "service_load: could not start %s\n", o.nginx.c_str());
        stopChild(child);
        return {};
    }
    Result r = runLoad(o, "127.0.0.1", port, child, "nginx \"-1\"");
    stopChild(child);
    return r;
}

double perRequest(double total, size_t n) {
    return n ? total / double(n) : 0.0;
}

void printRow(const Options& o, const Result& r) {
    const Tally& all = r.all;
    size_t n = all.latencyUs.size();
    std::printf("%-13s %8.0f %7.1f%% %8.0f %9.0f %7.2f %7.2f %7.2f %7.2f",
                r.label.c_str(), double(n) / o.seconds, n ? 100.0 * double(all.relayed) / double(n) : 0.0,
                perRequest(double(all.wireBytes), n), double(all.wireBytes) / o.seconds / o.players,
                percentile(all.latencyUs, 50), percentile(all.latencyUs, 99), percentile(all.latencyUs, 99.9),
                n ? all.latencyUs.back() / 1000.0 : 0.0);
    if (r.cpuUsed > 0 && n > 0)
        std::printf(" %5.0f%% %8.1f %9.0f", 100 * r.cpuUsed / o.seconds, 1e6 * r.cpuUsed / double(n),
                    double(n) / r.cpuUsed);
    std::printf(" %6llu\n", (unsigned long long)all.errors);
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

    std::vector<Result> results;
    std::filesystem::path scratch;
    if (o.connect.empty()) {
        if (o.service.empty()) {
            const char* build = std::getenv("SNAKE_BUILD");
            o.service =
                build ? std::string(build) + "/snake-service"
                      : (std::filesystem::path(argv[0]).parent_path() / ".." / "snake-service").string();
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "service-load-XXXXXX").string();
        scratch = mkdtemp(pattern.data());
        // Keep the load generator off the servers' core.
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (unsigned c = 0; c < std::thread::hardware_concurrency(); ++c)
            if (int(c) != o.core) CPU_SET(c, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
        if (o.compare) {
            results.push_back(runService(o, false, scratch));
            results.push_back(runService(o, true, scratch));
            results.push_back(runNginx(o, scratch));
        } else {
            results.push_back(runService(o, o.gzip, scratch));
        }
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    } else {
        size_t colon = o.connect.rfind(':');
        results.push_back(runLoad(o, o.connect.substr(0, colon), uint16_t(std::stoi(o.connect.substr(colon + 1))),
                                  -1, o.gzip ? "relay, gzip" : "relay"));
    }

    std::printf("players %d, %.0f posts/s each, snake length %d, %d s measured after %d s warm-up, server on "
                "core %d\n",
                o.players, o.rate, o.len, o.seconds, o.warmup, o.core);
    std::printf("%-13s %8s %8s %8s %9s %7s %7s %7s %7s %6s %8s %9s %6s\n", "", "req/s", "relayed", "B/reply",
                "B/player/s", "p50 ms", "p99 ms", "p99.9", "max ms", "CPU", "us/req", "req/s@1c", "errors");
    bool failed = false;
    for (const auto& r : results) {
        if (!r.ran) continue;
        printRow(o, r);
        failed = failed || r.all.errors > 0;
    }
    if (o.compare && results[0].ran && results[1].ran) {
        const Tally &plain = results[0].all, &packed = results[1].all;
        double plainCpu = perRequest(results[0].cpuUsed, plain.latencyUs.size());
        double packedCpu = perRequest(results[1].cpuUsed, packed.latencyUs.size());
        // Per reply: a server that falls behind answers fewer replies, which is no saving.
        std::printf("gzip vs plain: %.2fx fewer bytes per reply on the wire, CPU per relay %+.1f%%\n",
                    packed.wireBytes ? perRequest(double(plain.wireBytes), plain.latencyUs.size()) /
                                           perRequest(double(packed.wireBytes), packed.latencyUs.size())
                                     : 0.0,
                    plainCpu > 0 ? 100.0 * (packedCpu / plainCpu - 1) : 0.0);
    }
    return failed || results.empty() || !results[0].ran ? 1 : 0;
}
