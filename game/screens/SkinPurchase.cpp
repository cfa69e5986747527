/*
 * Checks the purchase against the in-memory profile, writes it to the database, and changes the
 * profile only afterwards, so a failed write leaves nothing to roll back. The service and an open
 * shop follow last. Each result except ALREADY_OWNED also puts up a toast.
 */
#include "game/screens/SkinPurchase.h"

#include "engine/base/Log.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"
#include "game/profile/UserInfo.h"
#include "game/screens/ShopLayer.h"

namespace {

constexpr int kBoughtText = 41;     // "皮肤", followed by
constexpr int kBoughtTextEnd = 18;  // "购买成功"
constexpr int kGoldShortText = 16;
constexpr int kNotSavedText = 84;

}  // namespace

SkinPurchase::Result SkinPurchase::buy(int skinId, int price) {
    UserInfo* user = UserInfo::getInstance();
    // Checked again here: the gold may be spent or the skin owned since the dialog opened.
    if (user->isPlayerOwn(skinId)) return Result::ALREADY_OWNED;
    // A negative price is refused too, since subtracting it would raise the balance. Gold equal to
    // the price is enough: 500 with a price of 500 leaves 0.
    if (price < 0 || user->goldNum < price) {
        Global::showInfo(Global::readXml(kGoldShortText));
        return Result::GOLD_SHORT;
    }
    const int goldAfter = user->goldNum - price;
    MySqlite* db = MySqlite::getInstance();
    // If the database does not open, the || skips buySkin.
    if (!db->openSqlite() || !db->buySkin(skinId, goldAfter)) {
        db->closeSqlite();
        eng::log("skin %d not bought: the purchase could not be stored", skinId);
        Global::showInfo(Global::readXml(kNotSavedText));
        return Result::NOT_SAVED;
    }
    user->goldNum = goldAfter;
    user->ownedPlayers.push_back(skinId);
    db->sendUserInfoToServer();
    db->closeSqlite();
    if (ShopLayer* shop = ShopLayer::findInRunningScene()) {
        shop->setGold(goldAfter);
        shop->reloadKeepingOffset();
    }
    Global::showInfo(Global::readXml(kBoughtText) + Global::readXml(kBoughtTextEnd));
    return Result::BOUGHT;
}
