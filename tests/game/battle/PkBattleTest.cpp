// PK battles on the headless director: entering a room under the matchmaking overlay, relayed
// states creating and steering remote snakes, their contacts and deaths, the dead-player list,
// malformed states, the state post itself, and the ways of leaving the room. The room requests
// go to a loopback server; relay replies are also handed to the service client directly, as the
// HTTP client delivers them.

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "BattleFixture.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "game/app/AppShell.h"
#include "game/hud/ResultLayer.h"
#include "game/online/LoadingPKLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/UserInfo.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/TipLayer.h"
#include "game/support/LoopbackServer.h"
#include "game/common/Global.h"
#include "game/world/WorldMath.h"
#include "wire/JsonParse.h"

namespace {

constexpr int kOverlayTag = 4, kTipTag = 1000;

using State = UserInfo::InitRealSnakeInfo;

// A straight snake: head at `head`, its trail running back against `dir`, 6 points a segment.
State straightState(const std::string& uid, int len, eng::Vec2 head, eng::Vec2 dir) {
    State s;
    s.uid = uid;
    s.name = "N-" + uid;
    s.roomId = "room-7";
    s.playerId = 5;
    s.len = len;
    s.dirX = dir.x;
    s.dirY = dir.y;
    for (int k = 0; k < 6 * len; ++k) {
        s.posXList.push_back(static_cast<int>(head.x - dir.x * 8 * k));
        s.posYList.push_back(static_cast<int>(head.y - dir.y * 8 * k));
    }
    return s;
}

std::string relay(std::initializer_list<State> states) {
    std::string text = "[";
    for (const State& s : states) text += (text.size() > 1 ? "," : "") + NetworkUtil::stateJson(s);
    return text + "]";
}

class PkBattle : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");  // overlay, tips
        UserInfo::getInstance()->uid = "me";
        server.setResponder([this](const RecordedRequest& request) {
            std::unique_lock<std::mutex> lock(mutex);
            // A held service answers nothing until released (bounded: the test always releases).
            released.wait_for(lock, std::chrono::seconds(20), [this] { return !holding; });
            if (request.body.rfind("method=battle", 0) == 0) return CannedReply{200, roomReply, {}};
            if (request.body.rfind("method=sendInfo", 0) == 0) {
                posts.push_back(request.body.substr(request.body.find("infoStr=") + 8));
                return CannedReply{200, "-1", {}};
            }
            return CannedReply{200, "-1", {}};
        });
        NetworkUtil::getInstance()->setServiceUrl(server.url());
    }
    void TearDown() override {
        hold(false);
        scene = nullptr;
        eng::HttpClient::destroyInstance();
        BattleFixture::TearDown();
    }

    // Frames as a headless run makes them: replies due in lockstep are handed over first.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            eng::HttpClient::getInstance()->deliverDue();
            frames(1);
        }
    }
    // Frames until the condition holds; false if it never did. The service answers from its own
    // threads after a time that grows with the machine's load, while a frame takes well under a
    // millisecond: the wait is bounded by the clock, not by a count of frames.
    template <class Condition>
    bool runUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return done();
            step(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }
    // In lockstep a reply comes a fixed number of frames after its request: at most maxFrames.
    template <class Condition>
    bool runFramesUntil(Condition done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step(1);
        return done();
    }
    // A PK battle past its overlay, emptied of AI snakes and food, the player far off.
    void enterRoom() {
        startBattle(UserInfo::PlayMode::PK);
        ASSERT_TRUE(runUntil([this] { return world() && !world()->pkLoading; }));
        frames(3);  // the first bean top-up, 0.02 s into the running world
        clearWorld();
        placePlayer({8000, 800});
    }
    void deliver(const std::string& body, bool succeed = true) {
        eng::HttpRequest request;
        request.setTag("receiveInfo");
        eng::HttpResponse response(request);
        response.setSucceed(succeed);
        response.responseData().assign(body.begin(), body.end());
        NetworkUtil::getInstance()->onHttpRequestCompleted(nullptr, &response);
    }
    RealSnake* remote(const std::string& uid) {
        for (auto& snake : world()->realSnakes)
            if (snake->getUid() == uid) return snake.get();
        return nullptr;
    }
    void hold(bool on) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            holding = on;
        }
        released.notify_all();
    }
    std::vector<std::string> postedStates() {
        std::lock_guard<std::mutex> lock(mutex);
        return posts;
    }
    int tips(TipKind type) {
        int n = 0;
        for (const auto& child : scene->getChildren())
            if (auto* tip = dynamic_cast<TipLayer*>(child.get()); tip && child->getTag() == kTipTag)
                n += tip->getType() == type ? 1 : 100;
        return n;
    }

    std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    std::string roomReply = "room-7";
    std::vector<std::string> posts;
    // Last, so it goes first: its threads may still be answering a post, which needs the members above.
    LoopbackServer server;
};

TEST_F(PkBattle, OverlayHoldsTheWorldUntilTheFirstRelayReply) {
    eng::HttpClient::getInstance()->setLockstep(true);  // replies one frame after their request
    startBattle(UserInfo::PlayMode::PK);
    auto* overlay = dynamic_cast<LoadingPKLayer*>(scene->getChildByTag(kOverlayTag));
    ASSERT_NE(overlay, nullptr);
    const eng::Vec2 start = world()->player->getHeadPos();
    step(25);  // the room is asked for after 0.5 s
    EXPECT_EQ(world()->player->getHeadPos(), start);
    EXPECT_EQ(NetworkUtil::getInstance()->getStatesSent(), 0);
    EXPECT_TRUE(UserInfo::getInstance()->roomId.empty());

    ASSERT_TRUE(runFramesUntil([] { return NetworkUtil::getInstance()->getStatesSent() == 1; }, 60));
    EXPECT_EQ(UserInfo::getInstance()->roomId, "room-7");
    EXPECT_TRUE(world()->pkLoading);  // the first state goes out under the overlay
    ASSERT_TRUE(runFramesUntil([this] { return !world()->pkLoading; }, 5));
    EXPECT_EQ(scene->getChildByTag(kOverlayTag), nullptr);  // "-1" lifts it like a list would
    step(20);
    EXPECT_NE(world()->player->getHeadPos(), start);
    const int sent = NetworkUtil::getInstance()->getStatesSent();
    EXPECT_GE(sent, 1 + 9);  // every 0.03 s: every second frame
    EXPECT_LE(sent, 1 + 11);

    // The room id is the battle's only: leaving the scene clears it.
    scene = nullptr;
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    step(2);
    EXPECT_TRUE(UserInfo::getInstance()->roomId.empty());
}

TEST_F(PkBattle, RefusedRoomShowsTheFailureTipUnderWhichTheOverlayStays) {
    for (const char* reply : {"-1", "a&b=c"}) {
        roomReply = reply;
        startBattle(UserInfo::PlayMode::PK);
        ASSERT_TRUE(runUntil([this] { return tips(TipKind::CONNECTION_FAILED) == 1; })) << reply;
        EXPECT_NE(scene->getChildByTag(kOverlayTag), nullptr);
        EXPECT_TRUE(world()->pkLoading);
        EXPECT_EQ(NetworkUtil::getInstance()->getStatesSent(), 0);
    }
}

TEST_F(PkBattle, OverlayDotsCountOneToFourThenNone) {
    auto overlay = LoadingPKLayer::create();
    ASSERT_TRUE(overlay);
    std::vector<size_t> shown;
    for (int step = 0; step < 6; ++step) {
        overlay->pointUpdate(0.3f);
        shown.push_back(overlay->getDotCount());
    }
    // The fifth step shows none; the sixth starts over with one.
    EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 4, 0, 1}));
}

TEST_F(PkBattle, StatesCreateSteerOrAreIgnoredByTheRules) {
    enterRoom();
    // The player's own state echoed back, and a dead newcomer: nothing is created.
    State own = straightState("me", 4, {3000, 3000}, {0, 1});
    State deadNewcomer = straightState("ghost", 4, {3000, 3000}, {0, 1});
    deadNewcomer.status = 1;
    deliver(relay({own, deadNewcomer}));
    EXPECT_TRUE(world()->realSnakes.empty());

    // Two states for one new player in one reply: built from the first, steered by the second.
    State first = straightState("p1", 4, {3000, 3000}, {0, 1});
    first.posXList[1] = -3;  // any point may be anywhere near the map
    State second = straightState("p1", 9, {100, 100}, {1, 0});
    second.curSpeedScale = 2;
    second.status = 1;  // a dead state for a known snake only steers it
    deliver(relay({first, second}));
    ASSERT_EQ(world()->realSnakes.size(), 1u);
    RealSnake* p1 = remote("p1");
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->getLength(), 4);
    ASSERT_EQ(p1->getBodies().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SnakeNode& segment = *p1->getBodies()[i];
        EXPECT_EQ(segment.getPosition(), eng::Vec2(3000, 3000 - 48.0f * i)) << i;
        EXPECT_EQ(segment.trail.size(), 6);
        EXPECT_EQ(segment.trail.back(), eng::Vec2(3000, 3000 - 48.0f * i - 40));
    }
    EXPECT_EQ(p1->getBodies()[0]->trail[1], eng::Vec2(-3, 2992));
    EXPECT_EQ(p1->getHeadPos(), eng::Vec2(3000, 3000));
    EXPECT_EQ(p1->getName(), "N-p1");
    EXPECT_EQ(p1->getSkinId(), 5);
    EXPECT_EQ(p1->getNextDir(), eng::Vec2(1, 0));
    EXPECT_EQ(p1->getCurDir(), eng::Vec2(0, 1));
    EXPECT_EQ(p1->getCurSpeedScale(), 2);
    EXPECT_EQ(p1->getStatus(), Snake::STATUS::ALIVE);
    auto* label = dynamic_cast<eng::Label*>(p1->getChildByTag(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "N-p1");

    // Steered to the right, it has turned within a second of frames; it ranks like any snake.
    frames(60);
    EXPECT_EQ(p1->getCurDir(), eng::Vec2(1, 0));
    const auto& rows = hud()->rankList;
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const UiLayer::UserBreakInfo& row) { return row.name == "N-p1" && !row.isPlayer; }));
}

TEST_F(PkBattle, InvincibilityIsTakenOnlyAtCreationForThreeSeconds) {
    enterRoom();
    State shielded = straightState("p1", 4, {3000, 3000}, {0, 1});
    shielded.isInvincible = 1;
    State plain = straightState("p2", 4, {5000, 3000}, {0, 1});
    deliver(relay({shielded, plain}));
    ASSERT_TRUE(remote("p1") && remote("p2"));
    EXPECT_TRUE(remote("p1")->getInvincible());
    EXPECT_FALSE(remote("p2")->getInvincible());
    plain.isInvincible = 1;
    deliver(relay({plain}));
    EXPECT_FALSE(remote("p2")->getInvincible());
    frames(170);
    EXPECT_TRUE(remote("p1")->getInvincible());
    frames(20);
    EXPECT_FALSE(remote("p1")->getInvincible());
}

TEST_F(PkBattle, DeadPlayersAreIgnoredForFiveSecondsThenComeBackFresh) {
    enterRoom();
    deliver(relay({straightState("p1", 5, {3000, 1000}, {0, 1})}));
    eng::RefPtr<RealSnake> p1 = remote("p1");
    ASSERT_TRUE(p1);
    p1->setStatus(Snake::STATUS::DEAD);
    EXPECT_TRUE(world()->realSnakes.empty());
    ASSERT_EQ(world()->deadUids.size(), 1u);
    EXPECT_EQ(world()->deadUids[0].uid, "p1");
    EXPECT_FLOAT_EQ(world()->deadUids[0].time, 5.0f);
    EXPECT_EQ(world()->foods.size(), 5u);  // its body lies as food
    frames(1);
    EXPECT_EQ(p1->getParent(), nullptr);  // gone on the next tick

    for (int second = 0; second < 4; ++second) {
        deliver(relay({straightState("p1", 7, {3000, 1000}, {0, 1})}));
        EXPECT_TRUE(world()->realSnakes.empty()) << second;
        frames(60);
    }
    frames(61);
    EXPECT_TRUE(world()->deadUids.empty());
    deliver(relay({straightState("p1", 7, {3000, 1000}, {0, 1})}));
    ASSERT_NE(remote("p1"), nullptr);
    EXPECT_EQ(remote("p1")->getLength(), 7);
}

TEST_F(PkBattle, MalformedStatesAreDroppedAndLongNamesCut) {
    enterRoom();
    struct Case {
        const char* what;
        std::function<void(State&)> spoil;
    };
    const Case cases[] = {
        {"lists differ in length", [](State& s) { s.posYList.pop_back(); }},
        {"fewer than 6 x len points", [](State& s) { s.len = 5; }},
        {"len 0", [](State& s) { s.len = 0; }},
        {"len above 2000", [](State& s) { s.len = 2001; }},
        {"zero heading", [](State& s) { s.dirX = s.dirY = 0; }},
        {"heading beyond float", [](State& s) { s.dirX = 1e300; }},
        {"far outside the map", [](State& s) { s.posXList[7] = -50000; }},
        {"isInvincible 2", [](State& s) { s.isInvincible = 2; }},
        {"no such skin", [](State& s) { s.playerId = 999; }},
        {"speed scale 50", [](State& s) { s.curSpeedScale = 50; }},
        {"huge scale", [](State& s) { s.snakeScale = 1e9; }},
        {"kills that would overflow when counted up", [](State& s) { s.breakNum = 2147483647; }},
    };
    for (const Case& c : cases) {
        State s = straightState("bad", 4, {3000, 3000}, {0, 1});
        c.spoil(s);
        deliver(relay({s}));
        EXPECT_TRUE(world()->realSnakes.empty()) << c.what;
    }
    const std::string good = NetworkUtil::stateJson(straightState("bad", 4, {3000, 3000}, {0, 1}));
    for (const std::string& text :
         {std::string("{\"uid\":\"x\"}"), std::string("[1,2]"), std::string("{\"a\":") + std::string(5000, '['),
          "[" + good.substr(0, good.find("\"len\":4")) + "\"len\":\"4\"" +
              good.substr(good.find("\"len\":4") + 7) + "]",
          "[" + std::string(good).replace(good.find("[3000"), 5, "[3000.5") + "]"}) {
        deliver(text);
        EXPECT_TRUE(world()->realSnakes.empty()) << text.substr(0, 80);
    }

    State named = straightState("p1", 4, {3000, 3000}, {0, 1});
    named.name.clear();
    for (int i = 0; i < 40; ++i) named.name += "蛇";
    deliver(relay({named}));
    ASSERT_NE(remote("p1"), nullptr);
    EXPECT_EQ(remote("p1")->getName(), named.name.substr(0, 31 * 3) + "…");  // 32 characters
}

TEST_F(PkBattle, RemoteSnakeProcessedFirstDiesFirstAndTheOtherIsCredited) {
    enterRoom();
    // Two snakes on one line, heads apart, each head lying on the other's third segment.
    State a = straightState("a", 5, {1000, 2000}, {-1, 0});
    State b = straightState("b", 5, {1096, 2000}, {1, 0});
    deliver(relay({a, b}));
    eng::RefPtr<RealSnake> first = remote("a"), second = remote("b");
    ASSERT_TRUE(first && second);
    frames(1);
    EXPECT_EQ(second->getStatus(), Snake::STATUS::DEAD);  // later in the list: tested first
    EXPECT_EQ(first->getStatus(), Snake::STATUS::ALIVE);
    EXPECT_EQ(first->getBreakNum(), 1);
    EXPECT_EQ(world()->realSnakes.size(), 1u);
}

TEST_F(PkBattle, RemoteHeadOnThePlayersBodyDiesAndCreditsThePlayer) {
    enterRoom();
    Snake* player = placePlayer({4000, 2000}, {0, 1}, 5);
    const auto& bodies = player->getBodies();
    // Touching only the head or only the last segment, from beyond the chain's ends: harmless.
    const float r = player->getWidth() / 2;
    for (auto [end, outward] : {std::pair<const SnakeNode*, eng::Vec2>{bodies.front().get(), {0, 1}},
                                std::pair<const SnakeNode*, eng::Vec2>{bodies.back().get(), {0, -1}}}) {
        eng::Vec2 p = end->getPosition();
        while (world::circleHitsRect(p + outward, r, end->getBoundingBox())) p = p + outward;
        State s = straightState("h", 4, p, {1, 0});
        deliver(relay({s}));
        ASSERT_NE(remote("h"), nullptr);
        remote("h")->collisiionWithRealPlayer();
        EXPECT_EQ(remote("h")->getStatus(), Snake::STATUS::ALIVE);
        eng::RefPtr<RealSnake> gone = remote("h");
        world()->realSnakes.clear();
        gone->removeFromParent();
    }
    deliver(relay({straightState("k", 4, bodies[2]->getPosition(), {1, 0})}));
    eng::RefPtr<RealSnake> killed = remote("k");
    ASSERT_TRUE(killed);
    killed->collisiionWithRealPlayer();
    EXPECT_EQ(killed->getStatus(), Snake::STATUS::DEAD);
    EXPECT_EQ(player->getBreakNum(), 1);
    EXPECT_EQ(player->getStatus(), Snake::STATUS::ALIVE);

    // And the mirror case: the player's head on a remote body.
    deliver(relay({straightState("r", 5, {6000, 2000}, {1, 0})}));
    ASSERT_NE(remote("r"), nullptr);
    Snake* victim = placePlayer(remote("r")->getBodies()[2]->getPosition());
    victim->collisiionWithRealPlayer();
    EXPECT_EQ(victim->getStatus(), Snake::STATUS::DEAD);
    EXPECT_EQ(remote("r")->getBreakNum(), 1);
}

TEST_F(PkBattle, StatePostCarriesTheTrailTruncatedInTheRelayOrder) {
    enterRoom();
    Snake* player = placePlayer({3000.7f, -0.5f}, {0.6f, 0.8f}, 4);
    player->setBreakNum(3);
    State sampled;
    player->sampleState(sampled);
    const std::string text = NetworkUtil::stateJson(sampled);
    rapidjson::Document doc;
    ASSERT_TRUE(wire::parseJson(text, doc));
    std::vector<std::string> keys;
    for (const auto& m : doc.GetObject()) keys.emplace_back(m.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"uid", "name", "roomId", "playerId", "curSpeedScale", "len",
                                              "breakNum", "snakeScale", "isInvincible", "status", "dirX",
                                              "dirY", "posXList", "posYList", "updateTime"}));
    EXPECT_EQ(std::string(doc["uid"].GetString()), "me");
    EXPECT_EQ(std::string(doc["roomId"].GetString()), "room-7");
    EXPECT_EQ(doc["len"].GetInt(), 4);
    EXPECT_EQ(doc["breakNum"].GetInt(), 3);
    EXPECT_EQ(doc["playerId"].GetInt(), 3);
    EXPECT_EQ(doc["isInvincible"].GetInt(), 0);
    ASSERT_EQ(doc["posXList"].Size(), 24u);
    size_t k = 0;
    for (const auto& segment : player->getBodies())
        for (int i = 0; i < segment->trail.size(); ++i, ++k) {
            EXPECT_EQ(doc["posXList"][k].GetInt(), static_cast<int>(segment->trail[i].x));
            EXPECT_EQ(doc["posYList"][k].GetInt(), static_cast<int>(segment->trail[i].y));
        }
    EXPECT_EQ(doc["posXList"][0].GetInt(), 3000);
    EXPECT_EQ(doc["posYList"][0].GetInt(), 0);  // -0.5 truncated toward zero
    EXPECT_EQ(doc["updateTime"].GetUint(), Global::getCurrentSec());
}

TEST_F(PkBattle, BackgroundTakesTheLivingPlayerOutOnceWithOneNotice) {
    enterRoom();
    deliver(relay({straightState("p1", 4, {3000, 3000}, {0, 1})}));
    AppShell app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(world()->player, nullptr);
    EXPECT_EQ(tips(TipKind::TAKEN_OUT_OF_ROOM), 1);
    app.applicationWillEnterForeground();
    app.applicationDidEnterBackground();  // a second time finds no player
    EXPECT_EQ(tips(TipKind::TAKEN_OUT_OF_ROOM), 1);
    app.applicationWillEnterForeground();
    const eng::Vec2 frozen = remote("p1")->getHeadPos();
    frames(10);
    EXPECT_EQ(remote("p1")->getHeadPos(), frozen);  // the world stopped
    ASSERT_TRUE(runUntil([this] {
        // Posts travel side by side: the final one need not arrive last.
        auto p = postedStates();
        return std::any_of(p.begin(), p.end(),
                           [](const std::string& state) { return state.find("\"status\":1") != std::string::npos; });
    }));
}

TEST_F(PkBattle, LeavingNoticeIsNeverStackedOnATipAlreadyUp) {
    enterRoom();
    Global::getTip(TipKind::CONNECTION_FAILED);
    AppShell app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(world()->player, nullptr);  // taken out all the same
    EXPECT_EQ(tips(TipKind::CONNECTION_FAILED), 1);  // and the tip up stays the only one
}

TEST_F(PkBattle, BackgroundWhileDeadOrOutsidePkChangesNothing) {
    enterRoom();
    world()->player->setStatus(Snake::STATUS::DEAD);
    AppShell app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(tips(TipKind::TAKEN_OUT_OF_ROOM), 0);

    UserInfo::getInstance()->playMode = UserInfo::PlayMode::ENDLESS;
    startBattle(UserInfo::PlayMode::ENDLESS);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_NE(world()->player, nullptr);
    EXPECT_EQ(tips(TipKind::TAKEN_OUT_OF_ROOM), 0);
}

TEST_F(PkBattle, LostStatePostTakesTheLivingPlayerOutWithTheFailureTip) {
    enterRoom();
    deliver("", false);
    EXPECT_EQ(world()->player, nullptr);
    EXPECT_EQ(tips(TipKind::CONNECTION_FAILED), 1);
    deliver("", false);  // the player is gone: nothing more
    EXPECT_EQ(tips(TipKind::CONNECTION_FAILED), 1);
}

TEST_F(PkBattle, SlowServiceKeepsAtMostFourStatesInFlightButTheFinalOneGoes) {
    enterRoom();
    ASSERT_TRUE(runUntil([] { return NetworkUtil::getInstance()->getStatesInFlight() == 0; }));
    hold(true);
    const int before = NetworkUtil::getInstance()->getStatesSent();
    frames(40);  // 20 sends due
    EXPECT_EQ(NetworkUtil::getInstance()->getStatesInFlight(), NetworkUtil::kMaxStatesInFlight);
    EXPECT_EQ(NetworkUtil::getInstance()->getStatesSent(), before + NetworkUtil::kMaxStatesInFlight);
    AppShell app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(NetworkUtil::getInstance()->getStatesSent(), before + NetworkUtil::kMaxStatesInFlight + 1);
    app.applicationWillEnterForeground();
    hold(false);
    EXPECT_TRUE(runUntil([] { return NetworkUtil::getInstance()->getStatesInFlight() == 0; }));
}

TEST_F(PkBattle, AfterADeathTheFinalStateGoesAndPlayAgainEntersANewRoom) {
    enterRoom();
    FrontHooks::install();
    world()->player->setStatus(Snake::STATUS::DEAD);
    frames(1);  // the dead snake removes itself, posting its final state
    EXPECT_EQ(world()->player, nullptr);
    ASSERT_TRUE(runUntil([this] {
        auto p = postedStates();
        return std::any_of(p.begin(), p.end(),
                           [](const std::string& state) { return state.find("\"status\":1") != std::string::npos; });
    }));
    ResultLayer* result = nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* r = dynamic_cast<ResultLayer*>(child.get())) result = r;
    ASSERT_NE(result, nullptr);
    result->againCallback(nullptr);
    scene = nullptr;
    // Through the loading screen into a fresh PK battle under its matchmaking overlay.
    ASSERT_TRUE(runUntil([] {
        auto* next = dynamic_cast<GameScene*>(eng::Director::getInstance()->getRunningScene());
        return next && next->getChildByTag(kOverlayTag);
    }));
    Snake::setResultOpener(nullptr);
}

}  // namespace
