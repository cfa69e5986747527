// The payment wait overlay and the payment result.

#include "game/screens/WaitLayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/Modal.h"

namespace {

int nextToken = 1;  // tells overlays apart; the platform half hands it back with the result

}  // namespace

eng::RefPtr<WaitLayer> WaitLayer::create() {
    eng::RefPtr<WaitLayer> layer(new WaitLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool WaitLayer::init() {
    if (!eng::Layer::init()) return false;
    token = nextToken++;
    const eng::Size win = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 centre(win.width / 2, win.height / 2);
    if (auto box = eng::NineSliceSprite::createWithSpriteFrameName("s0004.png")) {
        box->setContentSize(eng::Size(300, 200));
        box->setPosition(centre);
        addChild(box);
    }
    if (auto text = eng::Label::createWithTTF("请稍候...", "fonts/SIMHEI.TTF", 55)) {
        text->setPosition(centre);
        addChild(text);
    }

    Modal::swallowTouches(this);
    return true;
}

void WaitLayer::updateDiamond(int gold) {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    char message[64];
    std::snprintf(message, sizeof message, "您已获得%d金币", gold);
    if (eng::Application* app = eng::Application::getInstance()) app->messageBox(message, "提示");
    UserInfo* user = UserInfo::getInstance();
    user->goldNum += gold;
    // The shop's gold bar (main menu child 12) shows the balance once the shop exists.
    db->setGoldNum(user->goldNum);
    db->sendUserInfoToServer();
    db->closeSqlite();
}
