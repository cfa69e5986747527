/*
 * Drives the shared platform-call host with plain lambdas. A handler is stored under a class name,
 * a method name and a signature; a call with the same three strings runs it and hands back its
 * value in an optional, which stays empty when nothing matches. The fixture empties the host and
 * records log lines around each test, so the tests can check both what came back and what was
 * logged.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/platform/PlatformCallHost.h"

namespace {

using eng::PlatformCallHost;
const char* kActivity = "com/tarven/snake/AppActivity";

class PlatformCallHostTest : public ::testing::Test {
protected:
    // The host is one instance shared by every test, so leftovers are cleared first. The sink
    // captures this, hence the old one is kept for TearDown to put back.
    void SetUp() override {
        PlatformCallHost::getInstance().clear();
        previous = eng::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // By now the test's locals are gone, and handlers that captured them by reference must not
    // stay registered.
    void TearDown() override {
        eng::setLogSink(previous);
        PlatformCallHost::getInstance().clear();
    }
    eng::LogSink previous;
    std::vector<std::string> lines;
};

TEST_F(PlatformCallHostTest, RegisteredHandlerGetsTheArgumentsAndGivesItsResult) {
    PlatformCallHost::Args seen;
    auto& host = PlatformCallHost::getInstance();
    host.registerHandler(kActivity, "aliPayFun", "(IILjava/lang/String;)V",
                         [&](const PlatformCallHost::Args& a) {
                             seen = a;
                             return PlatformCallHost::Value(7);
                         });
    auto result = host.call(kActivity, "aliPayFun", "(IILjava/lang/String;)V", {2, 55, std::string("u1")});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<int>(*result), 7);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::get<int>(seen[0]), 2);
    EXPECT_EQ(std::get<int>(seen[1]), 55);
    EXPECT_EQ(std::get<std::string>(seen[2]), "u1");
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlatformCallHostTest, UnknownClassMethodOrSignatureDoesNothingAndSaysSo) {
    int calls = 0;
    auto& host = PlatformCallHost::getInstance();
    host.registerHandler(kActivity, "wxLogin", "()V", [&](const PlatformCallHost::Args&) {
        ++calls;
        return PlatformCallHost::Value();
    });
    // Each case differs from the registered key in exactly one part: class, then method, then
    // signature.
    struct Case {
        const char *cls, *method, *signature;
    } cases[] = {{"com/tarven/snake/ImagePicker", "wxLogin", "()V"},
                 {kActivity, "wxLogout", "()V"},
                 {kActivity, "wxLogin", "(I)V"}};
    for (const auto& c : cases) {
        // Emptied for each case, so the size of 1 below counts the line of this call alone.
        lines.clear();
        EXPECT_FALSE(host.call(c.cls, c.method, c.signature).has_value());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("not found"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.method), std::string::npos) << lines[0];
    }
    EXPECT_EQ(calls, 0);
    host.unregisterHandler(kActivity, "wxLogin", "()V");
    EXPECT_FALSE(host.call(kActivity, "wxLogin", "()V").has_value());
    EXPECT_EQ(calls, 0);
}

TEST_F(PlatformCallHostTest, HandlerMayUnregisterItselfWhileRunning) {
    auto& host = PlatformCallHost::getInstance();
    std::string captured = "kept alive";
    // The string is captured by copy and lives inside the lambda, so the host has to keep the
    // lambda alive until it returns, even once its table entry is gone.
    host.registerHandler(kActivity, "once", "()V", [&host, captured](const PlatformCallHost::Args&) {
        host.unregisterHandler(kActivity, "once", "()V");
        return PlatformCallHost::Value(captured);  // the lambda's state must still be valid here
    });
    auto result = host.call(kActivity, "once", "()V");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::get<std::string>(*result), "kept alive");
    EXPECT_FALSE(host.hasHandler(kActivity, "once", "()V"));
}

}  // namespace
