/*
 * Hands out the callbacks that let lower parts reach the front end. setResultPanelOpener only
 * stores its pointer, and install passes it on, so an opener offered after install has no effect
 * until install runs again.
 */
#include "game/screens/FrontHooks.h"

#include "engine/scene/Director.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/MySqlite.h"
#include "game/screens/LoadingScene.h"
#include "game/world/Snake.h"

namespace {
// Constant-initialised, so an opener offered while other files are being initialised stays set.
FrontHooks::ResultPanelOpener resultPanelOpener = nullptr;
}  // namespace

void FrontHooks::setResultPanelOpener(ResultPanelOpener opener) {
    resultPanelOpener = opener;
}

void FrontHooks::install() {
    MySqlite* db = MySqlite::getInstance();
    // Without a service client the menu opener and the result opener are still set. The lambdas
    // keep the plain net pointer, so the client must live as long as the database may call them.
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
    if (resultPanelOpener) Snake::setResultOpener(resultPanelOpener);
}
