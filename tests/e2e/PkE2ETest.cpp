// Three headless games (`--start pk`, each with its own writable folder and clock) in one room of
// the real game service, paced to real time so that they play side by side. A circles, then
// heads for its nearest border and dies there; B circles throughout; C circles and goes to the
// background. The test watches their dumps while they run and then stops the service.
//
// The games run as separate processes, so no frame of one lines up with a frame of another:
// every check is a fact about one game's own dumps (what it saw, in its own order), and every
// wait for another game is a bounded poll of the dump files.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <thread>

#include "e2e/support/LocalDatabase.h"
#include "e2e/support/Process.h"
#include "e2e/support/ServiceProcess.h"
#include "e2e/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kStep = 10;            // frames between dumps
constexpr long kMaxFrames = 3600;     // a minute at 60 frames a second: ended by the test long before
constexpr long kSteerFrom = 48;       // the joystick is the player's once the overlay is gone
constexpr long kHeadForBorder = 360;  // A stops circling
constexpr long kBackground = 480;     // C goes to the background
constexpr float kStickX = 210, kStickY = 210, kStickReach = 100;  // joystick centre, finger offset

struct Client {
    std::string name;
    double clock = 0;
    fs::path dir;
    std::unique_ptr<Process> process;
    LocalDatabase::VisitorRow account;
    int skin = 0;

    fs::path dumpPath(long frame) const { return dir / ("d" + std::to_string(frame) + ".json"); }
    // The dump of that frame, or a null document while it is missing or still being written.
    rapidjson::Document dump(long frame) const {
        rapidjson::Document doc;
        const std::string text = readFile(dumpPath(frame));
        if (text.empty() || doc.Parse(text.c_str()).HasParseError() || !doc.IsObject()) doc.SetNull();
        return doc;
    }
    // The newest dump frame whose successor exists (so it is whole); 0 when none.
    long lastWholeFrame() const {
        long frame = 0;
        while (fs::exists(dumpPath(frame + 2 * kStep))) frame += kStep;
        return frame;
    }
};

// The finger's script line for heading `degrees` (0 is right, counter-clockwise).
std::string stickAt(long frame, double degrees, const char* verb = "move") {
    const double a = degrees * M_PI / 180.0;
    char line[96];
    std::snprintf(line, sizeof line, "%ld %s 1 %.1f %.1f\n", frame, verb, kStickX + kStickReach * std::cos(a),
                  kStickY + kStickReach * std::sin(a));
    return line;
}

// Circling clockwise from straight up, 30 degrees every 5 frames (one turn a second, 76 px
// across), from `from` to `to`.
std::string circle(long from, long to) {
    std::string script = stickAt(from, 90, "down");
    for (long f = from + 5, k = 1; f < to; f += 5, ++k) script += stickAt(f, 90 - 30.0 * k);
    return script;
}

const rapidjson::Value* remoteOf(const rapidjson::Document& dump, const std::string& uid) {
    for (const auto& snake : dump["game"]["realSnakes"].GetArray())
        if (uid == snake["uid"].GetString()) return &snake;
    return nullptr;
}

// Texts of every label under nodes of that class.
void labelsUnder(const rapidjson::Value& node, const std::string& cls, bool inside, std::vector<std::string>& out) {
    inside = inside || cls == node["class"].GetString();
    if (inside && node.HasMember("text")) out.emplace_back(node["text"].GetString());
    for (const auto& child : node["children"].GetArray()) labelsUnder(child, cls, inside, out);
}

bool showsTip(const rapidjson::Document& dump, const std::string& caption) {
    std::vector<std::string> texts;
    labelsUnder(dump["scene"], "TipLayer", false, texts);
    return std::find(texts.begin(), texts.end(), caption) != texts.end();
}

std::string caption(int number) {
    std::ifstream in(fs::path(std::getenv("SNAKE_SOURCE")) / "assets" / "desc.txt");
    std::string line;
    const std::string key = std::to_string(number) + "\t";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return "";
}

// Polls until the condition holds or the time is up; whether it held.
bool waitFor(std::function<bool()> done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

struct Point {
    double x = 0, y = 0;
};

// The battle map's size in pixels, from the generated map.
Point mapSize() {
    const std::string tmx = readFile(fs::path(std::getenv("SNAKE_ASSETS")) / "map" / "map.tmx");
    auto number = [&](const char* key) {
        std::smatch m;
        std::regex_search(tmx, m, std::regex(std::string("<map[^>]* ") + key + "=\"([0-9]+)\""));
        return m.empty() ? 0.0 : std::stod(m[1]);
    };
    return {number("width") * number("tilewidth"), number("height") * number("tileheight")};
}

class PkEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("SNAKE_ASSETS");
        ASSERT_TRUE(std::getenv("SNAKE_BUILD") && assets && std::getenv("SNAKE_SOURCE"));
        if (!fs::exists(fs::path(assets) / "game.plist")) GTEST_SKIP() << "needs the generated assets";
        work = fs::temp_directory_path() / ("pk_e2e_" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
    }
    void TearDown() override {
        for (auto& c : clients)
            if (c.process) c.process->kill();
        if (!HasFailure()) fs::remove_all(work);
    }

    static std::vector<std::string> gameArgs(const Client& c, const std::string& service, long frames) {
        char clock[32];
        std::snprintf(clock, sizeof clock, "%.0f", c.clock);
        return {"--headless", "--start", "pk",   "--service", service, "--clock", clock,
                "--frames",   std::to_string(frames), "--assets", std::getenv("SNAKE_ASSETS"),
                "--writable", (c.dir / "writable").string()};
    }
    // Where a game of that clock places its player: its first frame, run in a folder of its own.
    Point spawnOf(const Client& c, const std::string& service) const {
        Client probe;
        probe.clock = c.clock;
        probe.dir = work / ("probe-" + c.name);
        fs::create_directories(probe.dir / "writable");
        auto args = gameArgs(probe, service, 2);
        args.insert(args.end(), {"--dump", "1:" + probe.dumpPath(1).string()});
        EXPECT_EQ(Process::run(ServiceProcess::program("snake"), args, (probe.dir / "log.txt").string()), 0);
        rapidjson::Document d = probe.dump(1);
        if (!d.IsObject() || !d["game"]["player"].IsObject()) return {};
        return {d["game"]["player"]["headPos"][0].GetDouble(), d["game"]["player"]["headPos"][1].GetDouble()};
    }
    static void start(Client& c, const std::string& service, const std::string& script) {
        fs::create_directories(c.dir / "writable");
        std::ofstream(c.dir / "script.txt") << script;
        auto args = gameArgs(c, service, kMaxFrames);
        args.insert(args.end(), {"--fps", "60", "--script", (c.dir / "script.txt").string()});
        for (long f = kStep; f < kMaxFrames; f += kStep)
            args.insert(args.end(), {"--dump", std::to_string(f) + ":" + c.dumpPath(f).string()});
        c.process = std::make_unique<Process>(ServiceProcess::program("snake"), args, (c.dir / "log.txt").string());
    }
    // The first whole dump frame after `from` where the player is gone; 0 until there is one.
    static long playerGoneAfter(const Client& c, long from) {
        for (long f = from + kStep; f <= c.lastWholeFrame(); f += kStep) {
            rapidjson::Document d = c.dump(f);
            if (d.IsObject() && d["game"].IsObject() && d["game"]["player"].IsNull()) return f;
        }
        return 0;
    }
    // Every whole dump of c from `from` to `to`, in order.
    static void eachDump(const Client& c, long from, long to,
                         const std::function<void(long, const rapidjson::Document&)>& visit) {
        for (long f = std::max(from, kStep); f <= to; f += kStep) {
            rapidjson::Document d = c.dump(f);
            if (d.IsObject() && d["game"].IsObject()) visit(f, d);
        }
    }

    fs::path work;
    std::vector<Client> clients;
};

TEST_F(PkEndToEnd, ThreePlayersSeeSteerLoseAndLeaveEachOther) {
    ServiceProcess service(work.string());
    ASSERT_GT(service.port(), 0);
    const std::string host = service.hostPort();
    // Distinct clocks give distinct visitors (the visitor id is drawn from the clock).
    for (auto [name, clock] : {std::pair{"a", 1767225600.0}, {"b", 1767229200.0}, {"c", 1767232800.0}}) {
        Client c;
        c.name = name;
        c.clock = clock;
        c.dir = work / name;
        clients.push_back(std::move(c));
    }
    Client &a = clients[0], &b = clients[1], &c = clients[2];

    // A's nearest border, from where its player starts.
    const Point spawn = spawnOf(a, host), map = mapSize();
    ASSERT_GT(spawn.x, 0);
    const double distance[4] = {spawn.x, map.x - spawn.x, spawn.y, map.y - spawn.y};
    const double angle[4] = {180, 0, 270, 90};
    const int nearest = static_cast<int>(std::min_element(distance, distance + 4) - distance);
    const Point toBorder{std::cos(angle[nearest] * M_PI / 180), std::sin(angle[nearest] * M_PI / 180)};

    start(a, host, circle(kSteerFrom, kHeadForBorder) + stickAt(kHeadForBorder, angle[nearest]));
    start(b, host, circle(kSteerFrom, kMaxFrames));
    start(c, host,
          circle(kSteerFrom, kBackground) + std::to_string(kBackground) + " background\n" +
              std::to_string(kBackground + 30) + " foreground\n");

    // A reaches its border; B plays on well past the five seconds its copy of A is blocked;
    // C has gone to the background. Then the service goes away under B.
    long aGone = 0;
    ASSERT_TRUE(waitFor([&] { return (aGone = playerGoneAfter(a, kHeadForBorder)) > 0; }, std::chrono::seconds(60)))
        << a.process->log();
    const long bAtAGone = b.lastWholeFrame();
    ASSERT_TRUE(waitFor([&] { return b.lastWholeFrame() >= bAtAGone + 480; }, std::chrono::seconds(40)));
    ASSERT_TRUE(waitFor([&] { return c.lastWholeFrame() >= kBackground + 60; }, std::chrono::seconds(40)));
    const long bAtStop = b.lastWholeFrame();
    service.stop();
    long bGone = 0;
    ASSERT_TRUE(waitFor([&] { return (bGone = playerGoneAfter(b, bAtStop)) > 0; }, std::chrono::seconds(30)));
    ASSERT_TRUE(waitFor([&] { return b.lastWholeFrame() >= bGone + 20; }, std::chrono::seconds(10)));
    for (auto& client : clients) client.process->kill();

    for (auto& client : clients) {
        client.account = LocalDatabase::readVisitor((client.dir / "writable").string());
        ASSERT_TRUE(client.account.found) << client.name;
        rapidjson::Document first = client.dump(5 * kStep);  // in the battle, the overlay gone
        ASSERT_TRUE(first.IsObject() && first["game"]["player"].IsObject()) << client.name;
        client.skin = first["game"]["player"]["skinId"].GetInt();
        EXPECT_FALSE(std::string(first["game"]["roomId"].GetString()).empty()) << client.name;
    }

    // Each sees each of the others as a remote snake with its uid, name and skin.
    for (const Client& viewer : clients)
        for (const Client& other : clients) {
            if (&viewer == &other) continue;
            bool seen = false;
            eachDump(viewer, kStep, viewer.lastWholeFrame(), [&](long, const rapidjson::Document& d) {
                const rapidjson::Value* r = remoteOf(d, other.account.uid);
                if (r && other.account.name == (*r)["name"].GetString() && (*r)["skinId"].GetInt() == other.skin)
                    seen = true;
            });
            EXPECT_TRUE(seen) << viewer.name << " never showed " << other.name;
        }

    // A stops circling and heads for its border: its copies in B and C hold that heading (while
    // circling, no heading lasts from one dump to the next).
    for (const Client* viewer : {&b, &c}) {
        int held = 0, best = 0;
        eachDump(*viewer, kStep, viewer->lastWholeFrame(), [&](long, const rapidjson::Document& d) {
            const rapidjson::Value* r = remoteOf(d, a.account.uid);
            const bool along = r && (*r)["curDir"][0].GetDouble() * toBorder.x +
                                            (*r)["curDir"][1].GetDouble() * toBorder.y >
                                        0.999;
            held = along ? held + 1 : 0;
            best = std::max(best, held);
        });
        EXPECT_GE(best, 2) << viewer->name << " never showed A steered toward its border";
    }

    // A died at the border in its own game and posted nothing after its final state.
    rapidjson::Document aAtGone = a.dump(aGone), aLast = a.dump(a.lastWholeFrame());
    ASSERT_TRUE(aAtGone.IsObject() && aLast.IsObject());
    EXPECT_EQ(aAtGone["game"]["statesSent"].GetInt(), aLast["game"]["statesSent"].GetInt());
    EXPECT_FALSE(showsTip(aLast, caption(11)));

    // B's copy of A died too and, once its block ran out, no alive state of A brought it back.
    bool blocked = false;
    eachDump(b, bAtAGone, bAtStop, [&](long f, const rapidjson::Document& d) {
        bool listed = false;
        for (const auto& entry : d["game"]["deadUids"].GetArray())
            if (a.account.uid == entry["uid"].GetString()) listed = true;
        blocked = blocked || listed;
        if (f >= bAtAGone + 480) {
            EXPECT_EQ(remoteOf(d, a.account.uid), nullptr) << "B at frame " << f;
            EXPECT_FALSE(listed) << "B at frame " << f;
        }
    });
    EXPECT_TRUE(blocked) << "B never saw its copy of A die";

    // C in the background left the room: no player, the notice once, no state after the last.
    const long cLast = c.lastWholeFrame();
    rapidjson::Document cOut = c.dump(kBackground + kStep), cEnd = c.dump(cLast);
    ASSERT_TRUE(cOut.IsObject() && cEnd.IsObject());
    EXPECT_TRUE(cOut["game"]["player"].IsNull());
    EXPECT_TRUE(showsTip(cEnd, caption(82)));
    std::vector<std::string> tipTexts;
    labelsUnder(cEnd["scene"], "TipLayer", false, tipTexts);
    EXPECT_EQ(std::count(tipTexts.begin(), tipTexts.end(), caption(82)), 1);
    EXPECT_EQ(cOut["game"]["statesSent"].GetInt(), cEnd["game"]["statesSent"].GetInt());

    // The service stopped under B: B is out of the room with the connection-failure tip.
    rapidjson::Document bEnd = b.dump(b.lastWholeFrame());
    ASSERT_TRUE(bEnd.IsObject());
    EXPECT_TRUE(bEnd["game"]["player"].IsNull());
    EXPECT_TRUE(showsTip(bEnd, caption(11)));
}

}  // namespace
