/*
 * Lets the service tests act from outside: SQL on the database file over a second connection, the
 * real program as a child process or run to its end, and uploads built as multipart bodies. A
 * started child's port is learned only from its log, which the constructor waits on. The upload
 * helpers use the fixture's client and settings, so startService must have run, and they return
 * the reply body without its status.
 */
#include "ServiceFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include "service/BoundPort.h"
#include "wire/Des.h"

extern char** environ;

namespace testing_service {

void execOn(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Waits up to 5 seconds for a lock the running service holds, rather than failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// -9223372036854775807 - 1 is the smallest 64-bit integer and its absolute value does not fit, so
// abs fails when the condition is evaluated, while the statement itself still prepares.
void breakTable(const std::filesystem::path& file, const std::string& table) {
    execOn(file, "ALTER TABLE " + table + " RENAME TO hidden_" + table + "; CREATE VIEW " + table +
                     " AS SELECT * FROM hidden_" + table + " WHERE abs(-9223372036854775807 - 1) > 0;");
}

// The view goes first, because it holds the name the table takes back.
void repairTable(const std::filesystem::path& file, const std::string& table) {
    execOn(file, "DROP VIEW " + table + "; ALTER TABLE hidden_" + table + " RENAME TO " + table + ";");
}

std::string ServiceProcess::program() {
    const char* build = std::getenv("SNAKE_BUILD");
    return std::string(build ? build : ".") + "/snake-service";
}

ServiceProcess::ServiceProcess(std::vector<std::string> args, const std::filesystem::path& log,
                               std::vector<std::string> launcher) {
    std::string path = program();
    args.insert(args.begin(), path);
    // Inserted second to stand before the program: a launcher {prlimit, -n5} with args {serve}
    // becomes prlimit -n5 path serve.
    args.insert(args.begin(), launcher.begin(), launcher.end());
    if (!launcher.empty()) path = launcher.front();
    // These pointers lead into the strings of args, which must not change until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    if (posix_spawnp(&child, path.c_str(), &files, nullptr, argv.data(), environ) == 0) pid = child;
    posix_spawn_file_actions_destroy(&files);
    if (pid > 0) port = svc::waitForBoundPort(log.string()).value_or(0);
}

// Reaps the child and clears pid, so the destructor's kill(15) does nothing after a test's own
// kill. The wait has no time limit: sig must end the process.
void ServiceProcess::kill(int sig) {
    if (pid <= 0) return;
    ::kill(pid, sig);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

CommandResult runCommand(const std::string& args) {
    CommandResult result;
    FILE* pipe = popen((ServiceProcess::program() + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return result;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.out.append(chunk, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ServiceTest::uploadAccount(const wire::AccountRecord& r, const std::string& fileUid) {
    std::string cipher = wire::desEncrypt(r.toJson(wire::AccountRecord::Form::UPLOAD), settings.desKey);
    std::string name = (fileUid.empty() ? r.uid : fileUid) + "_enc";
    std::string rand = "Qx7Zk2Lm9Pq4Rs8Tu1Vw3Xy5Za6Bc0D";
    return client
        ->post(svc::Api::kAccountPath.data(),
               gameMultipart(rand, "encData", name, "application/octet-stream", cipher, false),
               boundaryType(rand))
        .body;
}

// The account comes first, since a head for an unknown uid is refused. A failed ASSERT leaves only
// this function, so a caller that must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
void ServiceTest::storeAlice() {
    wire::AccountRecord alice;
    alice.uid = "alice";
    alice.name = "Alice";
    alice.len = 40;
    alice.goldNum = 900;
    alice.propList = {1, 2, 3};
    ASSERT_EQ(uploadAccount(alice), "1");
    ASSERT_EQ(uploadHead("alice.png", "PNGDATA"), "1");
    service->store().addActivity({4, 3, "gold", "2026-01-01 00:00:00", "2027-01-01 00:00:00", 1, 1, 10});
    ASSERT_EQ(form("method=saveUserPrize&uid=alice&prizeId=4"), "1");
}

std::string ServiceTest::uploadHead(const std::string& fileName, const std::string& bytes) {
    std::string rand = "h0h1h2h3h4h5h6h7h8h9hAhBhChDhEh";
    return client
        ->post(svc::Api::kHeadPath.data(),
               gameMultipart(rand, "headData", fileName, "image/png", bytes, true), boundaryType(rand))
        .body;
}

}  // namespace testing_service
