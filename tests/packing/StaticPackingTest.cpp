// A program linked with the static packing that names nothing of the HUD or the tip dialog, as a
// benchmark does. The lower areas reach them all the same: the packing brings every object, and
// each higher area offers itself to the lower ones as its file is loaded. A packing that dropped
// the objects nobody names would give such a program a battle without a HUD and no tips.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/common/TipKind.h"
#include "game/profile/UserInfo.h"
#include "game/world/BattleView.h"
#include "game/world/GameLayer.h"
#include "game/world/GameScene.h"
#include "tests/game/battle/BattleProcess.h"

TEST(StaticPacking, TheBattleSceneGetsItsHudAndGlobalItsTipDialog) {
    const char* assets = std::getenv("SNAKE_ASSETS");
    if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "game.plist"))
        GTEST_SKIP() << "needs the generated assets (game.plist, ui.plist, map/map.tmx) in SNAKE_ASSETS";
    prepareBattleProcess("packing_tests");
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");
    UserInfo::getInstance()->playMode = UserInfo::PlayMode::ENDLESS;
    eng::RefPtr<GameScene> scene = GameScene::create();
    ASSERT_TRUE(scene);
    eng::Director* director = eng::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60.0f);

    BattleView* view = BattleView::current();
    ASSERT_NE(view, nullptr) << "the battle scene was built without the HUD";
    ASSERT_NE(GameLayer::current(), nullptr);
    EXPECT_EQ(GameLayer::current()->playerControl, view->getPlayerControl());

    Global::getTip(TipKind::GOLD_SHORT);
    EXPECT_NE(scene->getChildByTag(SceneTags::kTip), nullptr) << "Global put up no tip dialog";

    scene = nullptr;
    director->shutdown();
}
