// What the battle shows around the rules: the border glow, the speed-up trail, the kill banner and
// the burst where a snake dies.

#include "BattleFixture.h"
#include "game/hud/KillBanner.h"
#include "game/world/BorderGlow.h"
#include "game/world/DeathBurst.h"
#include "game/world/SpeedTrail.h"

namespace {

class Feedback : public EmptyBattle {
protected:
    // The first child of the map of class T.
    template <class T>
    T* onMap() const {
        for (const auto& child : world()->tiledMap->getChildren())
            if (auto* node = dynamic_cast<T*>(child.get())) return node;
        return nullptr;
    }
};

TEST_F(Feedback, TheBorderGlowsBrighterAsTheHeadComesWithinThreeHundredPixels) {
    EXPECT_EQ(BorderGlow::opacityAt(300.0f), BorderGlow::opacityAt(2000.0f));
    EXPECT_LT(BorderGlow::opacityAt(300.0f), BorderGlow::opacityAt(150.0f));
    EXPECT_LT(BorderGlow::opacityAt(150.0f), BorderGlow::opacityAt(0.0f));
    EXPECT_EQ(BorderGlow::opacityAt(0.0f), 255);

    BorderGlow* glow = onMap<BorderGlow>();
    ASSERT_NE(glow, nullptr);
    const eng::Size map = world()->getMapSize();
    placePlayer({100.0f, map.height / 2});  // 100 px from the left edge, far from the others
    frames(1);
    const uint8_t left = glow->edges[2]->getOpacity(), right = glow->edges[3]->getOpacity();
    EXPECT_GT(left, right);
    EXPECT_EQ(right, BorderGlow::opacityAt(2000.0f));
}

TEST_F(Feedback, TheTrailGlowsOnlyWhileThePlayerSpeeds) {
    SpeedTrail* trail = onMap<SpeedTrail>();
    ASSERT_NE(trail, nullptr);
    Snake* snake = placePlayer({3000, 3000});
    frames(10);
    EXPECT_EQ(trail->visibleGlows(), 0);
    snake->setGrowthPoints(9);
    snake->setCurSpeedScale(2);
    frames(5);
    EXPECT_EQ(trail->visibleGlows(), 5);
    snake->setCurSpeedScale(1);
    frames(30);  // each glow fades within a quarter second
    EXPECT_EQ(trail->visibleGlows(), 0);
}

TEST_F(Feedback, AKillByThePlayerShowsItsBannerAndEveryDeathABurst) {
    Snake* player = placePlayer({3000, 3000}, {0, 1}, 6);
    EnemySnake* victim = placeEnemy({5000, 3000});
    victim->setHeadPos(player->getBodies()[2]->getPosition());
    victim->collisionWithAI();
    ASSERT_EQ(victim->getStatus(), Snake::STATUS::DEAD);
    auto* banner = dynamic_cast<KillBanner*>(hud()->getChildByTag(20));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getChildren()[0]->getDumpText(), "击杀 " + victim->getName());
    DeathBurst* burst = onMap<DeathBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), victim->getBodies()[0]->getPosition());
    frames(static_cast<int>(KillBanner::kSeconds * 60) + 2);  // both go by themselves
    EXPECT_EQ(hud()->getChildByTag(20), nullptr);
    EXPECT_EQ(onMap<DeathBurst>(), nullptr);
}

}  // namespace
