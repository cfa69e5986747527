// The named platform calls against a test platform half (the phone's Java half cannot run here).

#include <gtest/gtest.h>

#include "engine/platform/PlatformCallHost.h"
#include "game/bridge/PlatformBridge.h"

namespace {

using Host = eng::PlatformCallHost;

class PlatformBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { Host::getInstance().clear(); }
    void TearDown() override { Host::getInstance().clear(); }

    // A platform half with an activity: records the calls made on it.
    void installActivity() {
        Host::getInstance().registerHandler(PlatformBridge::kActivityClass, "getInstatnce",
                                            "()Ljava/lang/Object;", [this](const Host::Args&) {
                                                ++instanceCalls;
                                                return Host::Value();
                                            });
    }

    void record(const char* className, const char* method, const char* signature) {
        Host::getInstance().registerHandler(className, method, signature,
                                            [this, method](const Host::Args& args) {
                                                calls.emplace_back(method, args);
                                                return Host::Value();
                                            });
    }

    int instanceCalls = 0;
    std::vector<std::pair<std::string, Host::Args>> calls;
};

TEST_F(PlatformBridgeTest, CallsReachTheActivityWithTheirArguments) {
    installActivity();
    record(PlatformBridge::kActivityClass, "wxLogin", "()V");
    record(PlatformBridge::kActivityClass, "execShareFun", "(II)V");
    record(PlatformBridge::kActivityClass, "aliPayFun", "(IILjava/lang/String;)V");
    record(PlatformBridge::kPickerClass, "openPhoto", "()V");
    record(PlatformBridge::kPickerClass, "openCamera", "()V");

    EXPECT_TRUE(PlatformBridge::wxLogin());
    EXPECT_TRUE(PlatformBridge::execShareFun(1, 0));
    EXPECT_TRUE(PlatformBridge::aliPayFun(3, 17, "uid42"));
    EXPECT_TRUE(PlatformBridge::openPhoto());
    EXPECT_TRUE(PlatformBridge::openCamera());

    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].first, "wxLogin");
    EXPECT_TRUE(calls[0].second.empty());
    EXPECT_EQ(calls[1].second, (Host::Args{1, 0}));
    EXPECT_EQ(calls[2].second, (Host::Args{3, 17, std::string("uid42")}));
    EXPECT_EQ(calls[3].first, "openPhoto");
    EXPECT_EQ(calls[4].first, "openCamera");
    // The activity is asked for once per instance call; the pickers are static.
    EXPECT_EQ(instanceCalls, 3);
}

TEST_F(PlatformBridgeTest, WithoutAPlatformHalfNothingIsCalled) {
    EXPECT_FALSE(PlatformBridge::wxLogin());
    EXPECT_FALSE(PlatformBridge::aliPayFun(0, 1, "u"));
    EXPECT_FALSE(PlatformBridge::openPhoto());
    // An activity that lacks the method: the call finds nothing and the game goes on.
    installActivity();
    EXPECT_FALSE(PlatformBridge::execShareFun(0, 0));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
