// The payment wait overlay and the payment result.

#include "game/screens/WaitLayer.h"

#include <cstdio>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/bridge/NativeHandlers.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/Modal.h"
#include "game/screens/ShopLayer.h"

namespace {

int nextToken = 1;                    // tells overlays apart; the platform half hands it back with the result
constexpr int kMaxPaidGold = 100000;  // far above the largest package (200)
constexpr int kNotSavedText = 84;

// A payment the platform half reports adds its gold here.
const bool kPaidHandlerOffered = (NativeHandlers::setPaid(&WaitLayer::updateDiamond), true);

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
    UserInfo* user = UserInfo::getInstance();
    // The amount comes from the platform half: only a real package's gold is added.
    if (gold <= 0 || gold > kMaxPaidGold || user->goldNum > std::numeric_limits<int>::max() - gold) {
        eng::log("payment result of %d gold refused; the balance stays %d", gold, user->goldNum);
        return;
    }
    const int balance = user->goldNum + gold;
    MySqlite* db = MySqlite::getInstance();
    // Stored before anything shows it: a balance the database does not hold is never shown.
    if (!db->openSqlite() || !db->setGoldNum(balance)) {
        db->closeSqlite();
        eng::log("payment of %d gold could not be stored; the balance stays %d", gold, user->goldNum);
        Global::showInfo(Global::readXml(kNotSavedText));
        return;
    }
    user->goldNum = balance;
    db->sendUserInfoToServer();
    db->closeSqlite();
    char message[64];
    std::snprintf(message, sizeof message, "您已获得%d金币", gold);
    if (eng::Application* app = eng::Application::getInstance()) app->messageBox(message, "提示");
    if (ShopLayer* shop = ShopLayer::findInRunningScene()) shop->setGold(balance);
}
