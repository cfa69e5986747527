#include "game/screens/FrontHooks.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/SceneTags.h"
#include "game/hud/ResultLayer.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/screens/LoadingScene.h"
#include "game/world/GameLayer.h"
#include "game/world/Snake.h"

void FrontHooks::install() {
    MySqlite* db = MySqlite::getInstance();
    if (NetworkUtil* net = NetworkUtil::getInstance()) {
        db->setAccountUploader([net](const UserInfo::UserData& data) { net->saveUser(data); });
        db->setHeadService({[net](const std::string& headFile) { net->getHead(headFile); },
                            [net] { net->getHeadZip(); },
                            [net](const std::string& fileName, const char* bytes, size_t length) {
                                net->uploadHead(fileName, bytes, length);
                            }});
    }
    db->setMainMenuOpener([] {
        eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::START));
    });
    // The panel opens over the battle, which goes on behind it, once the death has played.
    Snake::setResultOpener([](int kills, int score) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        auto result = ResultLayer::create(kills, score);
        if (!scene || !result) return;
        GameLayer* world = GameLayer::current();
        const Snake* player = world ? world->player.get() : nullptr;
        result->showDeath(player ? player->getKilledBy() : "", world ? world->playerSeconds : 0.0f);
        scene->addChild(result, SceneTags::kResultZOrder);
        result->openAfter(ResultLayer::kDeathSeconds);
    });
}
