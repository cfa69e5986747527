// The grid index of food and AI bodies must change nothing: a crowded battle run with and
// without it ends in exactly the same state.

#include "BattleFixture.h"
#include "engine/scene/Director.h"
#include "game/common/Global.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleDump.h"

namespace {

class WorldIndex : public BattleFixture {
protected:
    // A crowded endless battle steered in circles; answers the dump after `n` frames.
    std::string run(bool indexed, int n) {
        UserInfo::getInstance()->playMode = UserInfo::PlayMode::ENDLESS;
        UserInfo::getInstance()->usedAiNames.clear();
        scene = GameScene::create();
        auto* layer = dynamic_cast<GameLayer*>(scene->getChildByTag(1));
        layer->setUseIndex(indexed);
        for (int i = 0; i < 80; ++i) layer->ai->addNewEnemy(EnemySnake::randomPosition(layer->tiledMap));
        eng::Director::getInstance()->runWithScene(scene);
        for (int f = 0; f < n; ++f) {
            if (layer->player) layer->player->setNextDir(layer->player->getCurDir().rotateByAngle(0.08f));
            frames(1);
        }
        std::string dump = BattleDump::toJson();
        dump += " foods " + std::to_string(layer->foods.size());
        for (const auto& food : layer->foods) dump += " " + std::to_string(food->seq);
        TearDown();
        return dump;
    }
};

TEST_F(WorldIndex, CrowdedBattleEndsTheSameWithAndWithoutTheIndex) {
    std::string plain = run(false, 900);
    std::string indexed = run(true, 900);
    EXPECT_EQ(plain, indexed);
}

}  // namespace
