#pragma once
// A real snake-service on a loopback port picked by the system, in a fresh temporary data
// directory, with a clock the test moves by hand, and a keep-alive HTTP client for it (Client.h).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Client.h"
#include "PostgresServer.h"
#include "RedisServer.h"
#include "service/app/Service.h"

namespace testing_service {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "snake-service-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// build/snake-service as a child process (SNAKE_BUILD names the build directory) with the given
// arguments after the program name, stderr to log; for serve, the port is read back from its
// start-up line ("bound port N"). A launcher (e.g. prlimit and its options) runs the program.
class ServiceProcess {
public:
    ServiceProcess(std::vector<std::string> args, const std::filesystem::path& log,
                   std::vector<std::string> launcher = {});
    // serve --listen 127.0.0.1:0 --data data
    ServiceProcess(const std::filesystem::path& data, const std::filesystem::path& log)
        : ServiceProcess({"serve", "--listen", "127.0.0.1:0", "--data", data.string()}, log) {}
    ~ServiceProcess() { kill(15); }
    void kill(int sig);
    static std::string program();

    int pid = -1;
    uint16_t port = 0;
};

// Runs sql on a database file through a connection of its own (behind the service's back).
void execOn(const std::filesystem::path& file, const std::string& sql);

// The table of the database file is swapped for a view that fails at its first step ("integer
// overflow"), the way a read error of the file shows up: a step that ends in an error instead of
// a row or the end. Done for real, from a second SQLite connection; repairTable undoes it.
void breakTable(const std::filesystem::path& file, const std::string& table);
void repairTable(const std::filesystem::path& file, const std::string& table);

// Runs snake-service with args to its end; stdout and exit code.
struct CommandResult {
    int status = -1;
    std::string out;
};
CommandResult runCommand(const std::string& args);

// The multipart body exactly as the game writes it ("-----" + R as the boundary).
inline std::string gameMultipart(const std::string& r, const std::string& field, const std::string& fileName,
                                 const std::string& type, const std::string& bytes, bool withMethod) {
    std::string body;
    if (withMethod)
        body +=
            "-------" + r + "\r\nContent-Disposition: form-data; name=" + "\"method\"\r\n\r\nuploadHead\r\n";
    body += "-------" + r + "\r\nContent-Disposition: form-data; name=" + "\"" + field + "\"; filename=\"" +
            fileName + "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes + "\r\n-------" + r + "--";
    return body;
}

inline std::string boundaryType(const std::string& r) {
    return "multipart/form-data; boundary=-----" + r;
}

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { startService(); }

    void startService() {
        svc::Settings s;
        s.host = "127.0.0.1";
        s.port = 0;
        s.dataDir = dir.path.string();
        s.storeUri = storeUri;
        s.roomsUri = roomsUri;
        s.roomSize = roomSize;
        s.roomTimeoutSeconds = 10;
        s.pageSize = 20;
        s.formLimitBytes = 64 * 1024;
        s.uploadLimitBytes = uploadLimit;
        adjust(s);
        settings = s;
        service = std::make_unique<svc::Service>(s, [this] { return now(); });
        std::string error;
        ASSERT_TRUE(service->start(error)) << error;
        client = std::make_unique<Client>(service->port());
    }

    // A fixture's own settings, applied last.
    virtual void adjust(svc::Settings&) {}

    void restartService() {
        client.reset();
        service.reset();
        startService();
    }

    std::chrono::steady_clock::time_point now() const {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockMs.load()));
    }
    void advance(std::chrono::milliseconds ms) { clockMs += ms.count(); }

    std::string form(const std::string& body) { return client->form(body).body; }

    // The option that points an operator command at this service's store.
    std::string storeOption() const {
        return storeUri.empty() ? "--data " + dir.path.string() : "--store " + storeUri;
    }

    std::string uploadAccount(const wire::AccountRecord& r, const std::string& fileUid = "");
    std::string uploadHead(const std::string& fileName, const std::string& bytes);
    // Something of every kind stored: alice's account (len 40, 900 gold, skins 1 2 3), her head
    // "PNGDATA", her prize 4 and one activity.
    void storeAlice();

    TempDir dir;
    std::string storeUri;  // empty: SQLite in dir
    std::string roomsUri;  // empty: rooms in the process
    int roomSize = 3;
    size_t uploadLimit = 256 * 1024;
    std::atomic<long long> clockMs{1000000};
    svc::Settings settings;
    std::unique_ptr<svc::Service> service;
    std::unique_ptr<Client> client;
};

enum class StoreKind { SQLITE, POSTGRES };

// The same cases once per storage back end: SQLite in the temporary folder, and a fresh
// database on the test's own PostgreSQL server.
class StoreBackendTest : public ServiceTest, public ::testing::WithParamInterface<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::POSTGRES) {
            auto& server = PostgresServer::shared();
            if (!server.reason().empty()) GTEST_SKIP() << server.reason();
            storeUri = server.freshDatabase();
        }
        ServiceTest::SetUp();
    }
};

inline std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::SQLITE ? "Sqlite" : "Postgres";
}

#define SNAKE_EVERY_STORE(fixture)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Stores, fixture, ::testing::Values(StoreKind::SQLITE, StoreKind::POSTGRES), \
                             storeKindName)

enum class RoomsKind { LOCAL, REDIS };

// The same cases once per rooms back end: in the process, and a fresh database on the test's
// own Redis server.
class RoomsBackendTest : public ServiceTest, public ::testing::WithParamInterface<RoomsKind> {
protected:
    void SetUp() override {
        if (GetParam() == RoomsKind::REDIS) {
            auto& server = RedisServer::shared();
            if (!server.reason().empty()) GTEST_SKIP() << server.reason();
            roomsUri = server.freshDatabase();
        }
        ServiceTest::SetUp();
    }
};

inline std::string roomsKindName(const ::testing::TestParamInfo<RoomsKind>& info) {
    return info.param == RoomsKind::LOCAL ? "Local" : "Redis";
}

#define SNAKE_EVERY_ROOMS(fixture)                                                                    \
    INSTANTIATE_TEST_SUITE_P(Rooms, fixture, ::testing::Values(RoomsKind::LOCAL, RoomsKind::REDIS), \
                             roomsKindName)

}  // namespace testing_service
