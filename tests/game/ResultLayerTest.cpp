// The result panel's record saving: what improved is written to the profile and the database,
// equal values are left alone, and a new day starts a new daily best. The database follows in the
// next frames, or at once when the game closes right after the death.

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/EventDispatcher.h"
#include "game/app/AppShell.h"
#include "game/common/Global.h"
#include "game/hud/ResultLayer.h"
#include "game/screens/LoadingScene.h"
#include "game/support/ScreenFixture.h"

namespace {

struct Records {
    int len, breakNum, bestBreakNum;
    std::string bestBreakTime;
};

class ResultLayerTest : public ScreenFixture {
protected:
    // The records as the database holds them, read back into the profile.
    Records stored() {
        UserInfo* user = UserInfo::getInstance();
        user->len = user->breakNum = user->bestBreakNum = -1;
        user->bestBreakTime.clear();
        MySqlite::getInstance()->openSqlite();
        MySqlite::getInstance()->initVisitorUserInfoFromDB(MySqlite::kVisitorRowId);
        MySqlite::getInstance()->closeSqlite();
        return {user->len, user->breakNum, user->bestBreakNum, user->bestBreakTime};
    }
    void start(const Records& records) {
        UserInfo* user = UserInfo::getInstance();
        MySqlite* db = MySqlite::getInstance();
        db->openSqlite();
        db->setLen(records.len);
        db->setBreakNum(records.breakNum);
        db->setBestBreakNum(records.bestBreakNum, records.bestBreakTime);
        db->closeSqlite();
        user->len = records.len;
        user->breakNum = records.breakNum;
        user->bestBreakNum = records.bestBreakNum;
        user->bestBreakTime = records.bestBreakTime;
    }
};

TEST_F(ResultLayerTest, SavesWhatImproved) {
    show(eng::Scene::create());
    loginVisitor();
    const std::string today = Global::getCurrentTimeHorizontal();
    struct Case {
        Records before;
        int kills, score;
        Records after;
    };
    const Case cases[] = {
        // Better everything.
        {{100, 2, 1, today}, 3, 150, {150, 3, 3, today}},
        // Equal values rewrite nothing; the daily best keeps its time stamp.
        {{150, 3, 3, "keep"}, 3, 150, {150, 3, 3, "keep"}},
        // A new day: the daily best becomes this battle's kills, even 0.
        {{150, 3, 3, "2000-01-01"}, 0, 40, {150, 3, 0, today}},
        // Worse than the record but better than today's best.
        {{150, 5, 1, today}, 2, 60, {150, 5, 2, today}},
    };
    for (bool closeAtOnce : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(closeAtOnce ? "the game closes in the death frame" : "the game goes on");
        Records before = c.before;
        if (before.bestBreakTime == "keep") before.bestBreakTime = today;
        start(before);
        auto layer = ResultLayer::create(c.kills, c.score);
        ASSERT_TRUE(layer);
        if (closeAtOnce) {
            AppShell().applicationWillTerminate();
        } else {
            frames(2);
        }
        Records expected = c.after;
        if (expected.bestBreakTime == "keep") expected.bestBreakTime = before.bestBreakTime;
        const Records got = stored();
        EXPECT_EQ(got.len, expected.len) << c.score;
        EXPECT_EQ(got.breakNum, expected.breakNum) << c.kills;
        EXPECT_EQ(got.bestBreakNum, expected.bestBreakNum) << c.kills;
        EXPECT_EQ(got.bestBreakTime, expected.bestBreakTime);
    }
}

TEST_F(ResultLayerTest, SwallowsTouchesAndPlaysAgain) {
    eng::Scene* battle = show(eng::Scene::create());
    loginVisitor();
    // The world under the panel would claim every touch.
    auto world = eng::Node::create();
    battle->addChild(world, 0, 1);
    world->scheduleUpdate();
    int worldTouches = 0;
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&worldTouches](eng::Touch*, eng::Event*) { return ++worldTouches > 0; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               world.get());
    auto layer = ResultLayer::create(1, 50);
    ASSERT_TRUE(layer);
    battle->addChild(layer);
    layer->moveIn();
    frames(30);

    tap(eng::Vec2(100, 900));
    EXPECT_EQ(worldTouches, 0);
    tap(eng::Vec2(1134, 296));  // play again
    frames(2);
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadType(), LoadingScene::LOAD_TYPE::GAME);
    EXPECT_FALSE(eng::Director::getInstance()->getScheduler()->isUpdateScheduled(world.get()));
}

TEST_F(ResultLayerTest, OpensAfterTheDeathAndSaysWhatEndedTheBattle) {
    eng::Scene* battle = show(eng::Scene::create());
    loginVisitor();
    // Killed by a snake in a record battle; then by the border in a battle below the records.
    struct Case {
        int kills, score;
        std::string killer;
        std::vector<std::string> texts;
    } const cases[] = {
        {9, 900, "Anna", {"被 Anna 击杀", "存活 83 秒", "新纪录！"}},
        {0, 40, "", {"撞上了边界", "存活 83 秒"}},
    };
    start({100, 2, 1, Global::getCurrentTimeHorizontal()});
    for (const Case& c : cases) {
        auto layer = ResultLayer::create(c.kills, c.score);
        ASSERT_TRUE(layer);
        layer->showDeath(c.killer, 83.6f);
        battle->addChild(layer);
        layer->openAfter(ResultLayer::kDeathSeconds);
        // The panel's texts below its two figures.
        std::vector<std::string> texts;
        eng::Node* panel = nullptr;
        for (const auto& child : layer->getChildren())
            if (child->getClassName() == "MyDialogBox") panel = child.get();
        ASSERT_NE(panel, nullptr);
        for (const auto& child : panel->getChildren())
            if (child->getPositionY() < -90.0f && child->getPositionY() > -200.0f &&
                !child->getDumpText().empty())
                texts.push_back(child->getDumpText());
        EXPECT_EQ(texts, c.texts);

        frames(40);  // two thirds of a second: the death still plays, no panel
        EXPECT_FALSE(panel->isVisible());
        tap(eng::Vec2(1134, 296));  // play again does nothing yet
        frames(2);
        EXPECT_EQ(running(), battle);
        frames(10);
        EXPECT_TRUE(panel->isVisible());
        layer->removeFromParent();
    }
}

}  // namespace
