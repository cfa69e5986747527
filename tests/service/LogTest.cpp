// Log lines are one event each, key=value: time, level, the request an error happened in, and
// the message quoted so that no text can start a line of its own.
#include <fstream>
#include <regex>
#include <sstream>

#include "ServiceFixture.h"
#include "service/Log.h"

using namespace testing_service;

namespace {

const std::regex kLine(R"(time=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ level=(info|warn|error)( request=\d+)? msg="([^"\\]|\\.)*")");

}  // namespace

TEST(Log, LinesAreKeyValueAndMessagesCannotBreakThem) {
    testing::internal::CaptureStderr();
    svc::logLine("plain %d", 7);
    {
        svc::RequestLogScope scope(42);
        svc::logError("uid \"a\nlevel=info msg=\"forged\" \\ \x01");
    }
    svc::logWarn("after");
    std::istringstream lines(testing::internal::GetCapturedStderr());
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
        seen.push_back(line.substr(line.find(" level=") + 1));
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], R"(level=info msg="plain 7")");
    EXPECT_EQ(seen[1], R"(level=error request=42 msg="uid \"a\nlevel=info msg=\"forged\" \\ \x01")");
    EXPECT_EQ(seen[2], R"(level=warn msg="after")");
}

TEST(Log, AnErrorOfARequestNamesTheRequest) {
    TempDir dir;
    ServiceProcess process(dir.path / "data", dir.path / "service.log");
    ASSERT_NE(process.port, 0);
    Client client(process.port);
    ASSERT_EQ(client.form("method=getVersion").status, 200);
    breakTable(dir.path / "data" / svc::Service::kDatabaseFile, "t_setting");
    ASSERT_EQ(client.form("method=getVersion").status, 500);
    process.kill(15);

    std::ifstream in(dir.path / "service.log");
    int errors = 0;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
        if (line.find(" level=error ") == std::string::npos) continue;
        ++errors;
        EXPECT_TRUE(std::regex_search(line, std::regex(" request=[1-9][0-9]* "))) << line;
    }
    EXPECT_GE(errors, 2);  // the store's own line and the method's
}
