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
// skipped when missing) answering "-1" to everything, the ceiling of a trivial reply; --rounds N
// repeats the three N times one after another and compares the medians.
//
// --rooms redis keeps the rooms in a Redis the bench starts (redis-server, on the core after the
// instances'); --instances N starts N instances on cores CORE, CORE+1, ... and, with more than
// one, nginx with deploy/nginx.conf in front of them on the next two cores, as deploy/run-several
// sets them up. --hold 1 looks for the most players the set-up holds at p99 under 50 ms without
// errors (to within --step players, from --players up, fresh servers for every try); --suite 1
// does that for 1 instance with rooms in process, 1 with Redis rooms and 3 behind nginx with
// Redis, side by side. --io-threads N gives each instance N I/O threads on its one core (a relay
// waits on Redis's answer on its thread).
//
//   service_load [--players 1000] [--rate 33] [--seconds 20] [--warmup 3] [--len 20]
//                [--threads 4] [--core 0] [--gzip 0|1] [--compare 0|1] [--nginx PATH]
//                [--rooms local|redis] [--instances N] [--hold 0|1] [--step 250] [--suite 0|1]
//                [--io-threads 1] [--rounds 1]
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
    bool redis = false;  // rooms in a Redis of the bench's own
    int instances = 1;
    bool hold = false;
    int step = 250;
    bool suite = false;
    int ioThreads = 1;  // of each instance, all on its one core
    int rounds = 1;     // of --compare
    std::string nginx = "/usr/sbin/nginx";
    std::string service;
    std::string connect;
};

// What one client thread measured after the warm-up.
struct Tally {
    std::vector<uint32_t> latencyUs;
    uint64_t replyBytes = 0;
    uint64_t wireBytes = 0;  // reply heads and bodies as read from the socket
    uint64_t relayed = 0;    // replies that carried states (not "-1")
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
        else if (key == "--rooms" && (value == "local" || value == "redis"))
            o.redis = value == "redis";
        else if (key == "--instances")
            o.instances = std::stoi(value);
        else if (key == "--hold")
            o.hold = value == "1";
        else if (key == "--step")
            o.step = std::stoi(value);
        else if (key == "--suite")
            o.suite = value == "1";
        else if (key == "--io-threads")
            o.ioThreads = std::stoi(value);
        else if (key == "--rounds")
            o.rounds = std::stoi(value);
        else if (key == "--service")
            o.service = value;
        else if (key == "--connect")
            o.connect = value;
        else
            return false;
    }
    return o.players > 0 && o.rate > 0 && o.seconds > 0 && o.threads > 0 && o.instances > 0 && o.step > 0 &&
           o.ioThreads > 0 && o.rounds > 0;
}

// Runs program with args pinned to cores (taskset's list), stderr to log.
pid_t spawnOn(const std::string& cores, std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), {"taskset", "-c", cores});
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

// Runs program with args pinned to the bench's core, stderr to log.
pid_t spawnPinned(const Options& o, std::vector<std::string> args, const std::string& log) {
    return spawnOn(std::to_string(o.core), std::move(args), log);
}

// Starts snake-service pinned to a core with its I/O threads, its rooms in process or at the
// rooms address given; its port comes from its log.
pid_t startService(const Options& o, int core, const std::string& dataDir, const std::string& log,
                   const std::string& rooms, uint16_t& port) {
    setenv("SNAKE_SERVICE_THREADS", std::to_string(o.ioThreads).c_str(), 1);
    setenv("SNAKE_SERVICE_ROOM_TIMEOUT", "60", 1);
    pid_t pid =
        spawnOn(std::to_string(core),
                {o.service, "serve", "--listen", "127.0.0.1:0", "--data", dataDir, "--rooms", rooms}, log);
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

// The processes whose CPU a run measures: the instances (or the one server) and what serves
// beside them.
struct Watched {
    std::vector<pid_t> servers, redis, nginx;
};

// What one run measured.
struct Result {
    std::string label;
    Tally all;
    double cpuUsed = 0;  // the servers' CPU seconds over the measured window
    double redisCpu = 0, nginxCpu = 0;
    int players = 0;
    bool ran = false;
};

// The load against host:port for the measured window; the server's CPU from child when known.
double cpuSeconds(const std::vector<pid_t>& pids) {
    double sum = 0;
    for (pid_t pid : pids) sum += cpuSeconds(pid);
    return sum;
}

Result runLoad(const Options& o, const std::string& host, uint16_t port, const Watched& watched,
               std::string label) {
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
    r.players = o.players;
    r.ran = true;
    if (!watched.servers.empty()) {
        std::this_thread::sleep_until(measureFrom);
        const double before = cpuSeconds(watched.servers), redisBefore = cpuSeconds(watched.redis),
                     nginxBefore = cpuSeconds(watched.nginx);
        std::this_thread::sleep_until(stopAt);
        r.cpuUsed = cpuSeconds(watched.servers) - before;
        r.redisCpu = cpuSeconds(watched.redis) - redisBefore;
        r.nginxCpu = cpuSeconds(watched.nginx) - nginxBefore;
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

// The processes of their children (nginx's workers), from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) children.push_back(pid_t(std::stoi(name)));
    }
    return children;
}

// One set-up: its instances, their rooms, and nginx in front of them or not.
struct Setup {
    std::string label;
    int instances = 1;
    bool redis = false;
    bool gzip = false;
};

// The servers of a set-up, started fresh in a folder of their own: instance k on core CORE+k,
// Redis on the next core, nginx (with more than one instance) on the two after it.
class Servers {
public:
    ~Servers() { stop(); }

    bool start(const Options& o, const Setup& setup, const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        std::string rooms = "local";
        if (setup.redis) {
            const uint16_t redisPort = freePort();
            pid_t pid = spawnOn(std::to_string(o.core + setup.instances),
                                {"redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1",
                                 "--dir", dir.string(), "--save", "", "--appendonly", "no", "--daemonize",
                                 "no", "--logfile", (dir / "redis.log").string()},
                                (dir / "redis.log").string());
            if (pid <= 0) return fail("redis-server");
            watched.redis.push_back(pid);
            if (!waitForListener(redisPort)) return fail("redis-server");
            rooms = "redis://127.0.0.1:" + std::to_string(redisPort) + "/0";
        }
        std::string upstreams;
        for (int k = 0; k < setup.instances; ++k) {
            const std::string name = "instance-" + std::to_string(k + 1);
            uint16_t instancePort = 0;
            pid_t pid = startService(o, o.core + k, (dir / name).string(), (dir / (name + ".log")).string(),
                                     rooms, instancePort);
            if (pid > 0) watched.servers.push_back(pid);
            if (pid <= 0 || instancePort == 0) return fail(o.service);
            port = instancePort;
            upstreams +=
                "server 127.0.0.1:" + std::to_string(instancePort) + " max_fails=1 fail_timeout=5s;\n";
        }
        if (setup.instances > 1 && !startFront(o, setup, dir, upstreams)) return fail(o.nginx);
        return true;
    }

    void stop() {
        for (auto* group : {&watched.nginx, &watched.servers, &watched.redis}) {
            // nginx's master stops its workers; they are only watched.
            if (group == &watched.nginx && !group->empty()) {
                stopChild(group->front());
            } else {
                for (pid_t pid : *group) stopChild(pid);
            }
            group->clear();
        }
    }

    uint16_t port = 0;  // where the load goes
    Watched watched;

private:
    // nginx as deploy/run-several runs it: deploy/nginx.conf with the instances as upstreams.
    bool startFront(const Options& o, const Setup& setup, const std::filesystem::path& dir,
                    const std::string& upstreams) {
        const auto front = dir / "nginx";
        std::filesystem::create_directories(front / "logs");
        std::filesystem::create_directories(front / "tmp");
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(SNAKE_SOURCE_DIR) / "deploy" / "nginx.conf",
                                   front / "nginx.conf", ec);
        if (ec) return false;
        port = freePort();
        std::ofstream(front / "upstreams.conf") << upstreams;
        std::ofstream(front / "listen.conf") << "listen 127.0.0.1:" << port << ";\n";
        const int first = o.core + setup.instances + 1;
        pid_t pid = spawnOn(std::to_string(first) + "," + std::to_string(first + 1),
                            {o.nginx, "-p", front.string(), "-c", (front / "nginx.conf").string(), "-e",
                             (front / "logs" / "error.log").string(), "-g", "daemon off;"},
                            (front / "nginx.log").string());
        if (pid <= 0) return false;
        watched.nginx.push_back(pid);
        if (!waitForListener(port)) return false;
        // The workers may be forked a moment after the master listens.
        std::vector<pid_t> workers;
        for (int i = 0; i < 100 && workers.empty(); ++i) {
            workers = childrenOf(pid);
            if (workers.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        watched.nginx.insert(watched.nginx.end(), workers.begin(), workers.end());
        return true;
    }

    bool fail(const std::string& what) {
        std::fprintf(stderr, "service_load: could not start %s\n", what.c_str());
        stop();
        return false;
    }
};

// Starts the set-up's servers fresh in scratch, runs the load against them and stops them.
Result runSetup(Options o, const Setup& setup, const std::filesystem::path& scratch) {
    o.gzip = setup.gzip;
    static int runs = 0;
    Servers servers;
    if (!servers.start(o, setup, scratch / ("run-" + std::to_string(++runs)))) return {};
    return runLoad(o, "127.0.0.1", servers.port, servers.watched, setup.label);
}

Result runService(const Options& o, bool gzip, const std::filesystem::path& scratch) {
    return runSetup(o, Setup{gzip ? "relay, gzip" : "relay, plain", 1, o.redis, gzip}, scratch);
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
    Result r = runLoad(o, "127.0.0.1", port, Watched{{child}, {}, {}}, "nginx \"-1\"");
    stopChild(child);
    return r;
}

double perRequest(double total, size_t n) {
    return n ? total / double(n) : 0.0;
}

void printRow(const Options& o, const Result& r) {
    const Tally& all = r.all;
    size_t n = all.latencyUs.size();
    std::printf("%-13s %8.0f %7.1f%% %8.0f %9.0f %7.2f %7.2f %7.2f %7.2f", r.label.c_str(),
                double(n) / o.seconds, n ? 100.0 * double(all.relayed) / double(n) : 0.0,
                perRequest(double(all.wireBytes), n), double(all.wireBytes) / o.seconds / r.players,
                percentile(all.latencyUs, 50), percentile(all.latencyUs, 99), percentile(all.latencyUs, 99.9),
                n ? all.latencyUs.back() / 1000.0 : 0.0);
    if (r.cpuUsed > 0 && n > 0)
        std::printf(" %5.0f%% %8.1f %9.0f", 100 * r.cpuUsed / o.seconds, 1e6 * r.cpuUsed / double(n),
                    double(n) / r.cpuUsed);
    std::printf(" %6llu", (unsigned long long)all.errors);
    if (r.redisCpu > 0) std::printf("  redis CPU %.0f%%", 100 * r.redisCpu / o.seconds);
    if (r.nginxCpu > 0) std::printf("  nginx CPU %.0f%%", 100 * r.nginxCpu / o.seconds);
    std::printf("\n");
}

// Whether a run held its players: every reply came, and 99 % of them within 50 ms.
bool held(const Result& r) {
    return r.ran && r.all.errors == 0 && !r.all.latencyUs.empty() && percentile(r.all.latencyUs, 99) < 50;
}

// The most players the set-up holds, to within a step: grows by half from --players until a try
// fails, then halves the gap. Every try on fresh servers (rooms left by the last would linger).
Result holdPlayers(Options o, const Setup& setup, const std::filesystem::path& scratch) {
    Result best;
    int failedAt = 0, players = o.players;
    for (;;) {
        o.players = players;
        Result r = runSetup(o, setup, scratch);
        const bool ok = held(r);
        std::printf("  %-30s %6d players: p99 %7.2f ms, %llu errors: %s\n", setup.label.c_str(), players,
                    percentile(r.all.latencyUs, 99), (unsigned long long)r.all.errors,
                    ok ? "held" : "not held");
        std::fflush(stdout);
        if (ok)
            best = r;
        else
            failedAt = players;
        const int next = failedAt ? (best.players + failedAt) / 2 / o.step * o.step
                                  : std::max(players + o.step, players * 3 / 2 / o.step * o.step);
        if (failedAt && next <= best.players) break;
        players = next;
    }
    return best;
}

void printHeldRow(const Options& o, const Result& r, int instances) {
    const size_t n = r.all.latencyUs.size();
    std::printf("%-30s %6d %8.0f %7.2f %9.1f %8.0f%% %6.0f%% %6.0f%%\n", r.label.c_str(), r.players,
                double(n) / o.seconds, percentile(r.all.latencyUs, 99), 1e6 * perRequest(r.cpuUsed, n),
                100 * r.cpuUsed / o.seconds / instances, 100 * r.redisCpu / o.seconds,
                100 * r.nginxCpu / o.seconds);
}

// The three set-ups side by side: the most players each holds, and the two ratios.
void runSuite(const Options& o, const std::filesystem::path& scratch) {
    const std::string encoding = o.gzip ? ", gzip" : ", plain";
    const std::vector<Setup> setups = {{"1 instance, rooms in process" + encoding, 1, false, o.gzip},
                                       {"1 instance, Redis rooms" + encoding, 1, true, o.gzip},
                                       {"3 instances + nginx, Redis" + encoding, 3, true, o.gzip}};
    std::vector<Result> held;
    for (const auto& setup : setups) held.push_back(holdPlayers(o, setup, scratch));
    std::printf(
        "most players held at p99 < 50 ms (to within %d), %.0f posts/s each, snake length %d, %d s "
        "measured after %d s warm-up, instances from core %d\n",
        o.step, o.rate, o.len, o.seconds, o.warmup, o.core);
    std::printf("%-30s %6s %8s %7s %9s %9s %7s %7s\n", "", "held", "req/s", "p99 ms", "us/relay", "CPU/inst",
                "redis", "nginx");
    for (size_t i = 0; i < setups.size(); ++i) {
        Result r = held[i];
        r.label = setups[i].label;
        printHeldRow(o, r, setups[i].instances);
    }
    auto ratio = [](const Result& a, const Result& b) {
        return b.players ? double(a.players) / b.players : 0.0;
    };
    std::printf("Redis rooms vs rooms in process, per instance core: %.2f (goal at least 0.70)\n",
                ratio(held[1], held[0]));
    std::printf("3 instances behind nginx vs 1, both with Redis rooms: %.2fx (goal at least 2.5x)\n",
                ratio(held[2], held[1]));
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
        // Keep the load generator off the servers' cores: the instances', Redis's and nginx's.
        const int instances = o.suite ? 3 : o.instances;
        const int serverCores = instances + (o.redis || o.suite ? 1 : 0) + (instances > 1 ? 2 : 0);
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        for (unsigned c = 0; c < std::thread::hardware_concurrency(); ++c)
            if (int(c) < o.core || int(c) >= o.core + serverCores) CPU_SET(c, &cpus);
        sched_setaffinity(0, sizeof cpus, &cpus);
        const Setup asked{
            std::string(o.instances > 1 ? std::to_string(o.instances) + " instances + nginx" : "relay") +
                (o.redis ? ", Redis" : "") + (o.gzip ? ", gzip" : ", plain"),
            o.instances, o.redis, o.gzip};
        if (o.suite) {
            runSuite(o, scratch);
            std::filesystem::remove_all(scratch);
            return 0;
        }
        if (o.hold) {
            Result r = holdPlayers(o, asked, scratch);
            std::printf("%-30s %6s %8s %7s %9s %9s %7s %7s\n", "", "held", "req/s", "p99 ms", "us/relay",
                        "CPU/inst", "redis", "nginx");
            printHeldRow(o, r, o.instances);
            std::filesystem::remove_all(scratch);
            return r.players > 0 ? 0 : 1;
        }
        if (o.compare) {
            // Rounds one after another, so that a change in what else runs on the machine meets
            // all three alike.
            for (int round = 0; round < o.rounds; ++round) {
                results.push_back(runService(o, false, scratch));
                results.push_back(runService(o, true, scratch));
                results.push_back(runNginx(o, scratch));
            }
        } else {
            results.push_back(runSetup(o, asked, scratch));
        }
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    } else {
        size_t colon = o.connect.rfind(':');
        results.push_back(runLoad(o, o.connect.substr(0, colon),
                                  uint16_t(std::stoi(o.connect.substr(colon + 1))), Watched{},
                                  o.gzip ? "relay, gzip" : "relay"));
    }

    std::printf(
        "players %d, %.0f posts/s each, snake length %d, %d s measured after %d s warm-up, server on "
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
        // The median of the rounds' CPU per request, and the bytes per reply of all of them.
        auto median = [&](size_t kind) {
            std::vector<double> perReply;
            for (size_t i = kind; i < results.size(); i += 3)
                if (results[i].ran)
                    perReply.push_back(1e6 * perRequest(results[i].cpuUsed, results[i].all.latencyUs.size()));
            std::sort(perReply.begin(), perReply.end());
            return perReply.empty() ? 0.0 : perReply[perReply.size() / 2];
        };
        auto bytesPerReply = [&](size_t kind) {
            double bytes = 0, replies = 0;
            for (size_t i = kind; i < results.size(); i += 3) {
                bytes += double(results[i].all.wireBytes);
                replies += double(results[i].all.latencyUs.size());
            }
            return replies ? bytes / replies : 0.0;
        };
        const double plainCpu = median(0), packedCpu = median(1), trivialCpu = median(2);
        // Per reply: a server that falls behind answers fewer replies, which is no saving.
        std::printf(
            "gzip vs plain (%d round%s): %.2fx fewer bytes per reply on the wire, CPU per relay %+.1f%% "
            "(median %.1f vs %.1f us)",
            o.rounds, o.rounds == 1 ? "" : "s", bytesPerReply(1) ? bytesPerReply(0) / bytesPerReply(1) : 0.0,
            plainCpu > 0 ? 100.0 * (packedCpu / plainCpu - 1) : 0.0, packedCpu, plainCpu);
        if (trivialCpu > 0)
            std::printf("; nginx's trivial reply %.1f us (%.0f req/s on one core)", trivialCpu,
                        1e6 / trivialCpu);
        std::printf("\n");
    }
    return failed || results.empty() || !results[0].ran ? 1 : 0;
}
