// The skin shop: backdrop with the gold bar and close button, the table of skin cards, and the
// card buttons (choose an owned skin, buy another after the confirmation).

#include "game/screens/ShopLayer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/ToggleMenuItem.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyTableView.h"
#include "game/profile/MySqlite.h"
#include "game/screens/BuyGoldOrDiamondLayer.h"
#include "game/screens/Modal.h"
#include "game/screens/PanelParts.h"
#include "game/screens/PopUp.h"
#include "game/screens/StartScene.h"
#include "game/screens/TipLayer.h"
#include "game/screens/UiSound.h"

namespace {

// Shows the skins as cards in a scrolling table and turns taps on them into a choice or a request
// to buy. UserInfo holds the gold, the owned skins and the chosen one; the cards are only a
// picture of it, so a changed choice is written there first and the table then rebuilt. The table
// asks the data source methods for row count, size and cells, and addCellId() fills each cell. The
// skin names must be loaded before the table is made, because the cards read them. A purchase is
// only prepared here: buyPropOrTrap() checks it and hands it to a TipLayer for confirmation.
constexpr int kTableTag = 7;
constexpr float kRowWidth = 1700, kRowHeight = 400;
// The five columns have their middles at x = 145, 495, 845, 1195 and 1545, within the row width of
// 1700.
constexpr float kCardSpacing = 350, kFirstCardX = 145;
constexpr int kFirstLinedSkin = 8;  // skins from here on show their pattern beside the preview
const eng::Color3B kNameGrey(150, 150, 150);
const char* const kFont = "fonts/SIMHEI.TTF";

// "player07.png", "lines12.png": two digits for every skin number.
std::string numberedFrame(const char* stem, int id) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.png", stem, id);
    return name;
}

}  // namespace

eng::RefPtr<ShopLayer> ShopLayer::create() {
    // The frames must be in the cache before init() runs, since it makes its sprites by frame
    // name.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("shop.plist");
    eng::RefPtr<ShopLayer> layer(new ShopLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

bool ShopLayer::init() {
    if (!eng::Layer::init()) return false;
    initPropInfo();
    addBackGround();
    // addBackGround() returns nothing; a null backdrop is its sign of failure. The table and the
    // close button are added to the backdrop, so they cannot be built without it.
    if (!backdrop) return false;
    addTableView();
    addBackMenu();
    // The back key has no sender to pass; closeCallback() ignores that argument, so both ways of
    // closing do the same.
    Modal::closeOnBackKey(this, [this] { closeCallback(nullptr); });
    return true;
}

ShopLayer* ShopLayer::findInRunningScene() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // A null scene also fails this cast, so the lookup below has a scene to work on. The second
    // cast gives null both for a missing child and for one of another type.
    if (!dynamic_cast<StartScene*>(scene)) return nullptr;
    return dynamic_cast<ShopLayer*>(scene->getChildByTag(kTag));
}

std::pair<int, int> ShopLayer::skinPrice(int id) {
    if (id < 1 || id > kSkinCount) return {kGold, 0};
    // Each test relies on the ones before it: skins 1 to 24 cost 10, 25 and 26 cost 30, 27 and 28
    // cost 20, and only 29 reaches the last return with 15.
    if (id <= 24) return {kGold, 10};
    if (id <= 26) return {kGold, 30};
    if (id <= 28) return {kGold, 20};
    return {kGold, 15};
}

void ShopLayer::initPropInfo() {
    // The names as last read, so that a database that cannot be read later leaves the cards named.
    static std::vector<UserInfo::PropInfo> lastRead;
    MySqlite* db = MySqlite::getInstance();
    if (!db->openSqlite()) {
        eng::log("shop: database %s cannot be opened; skin names as last read", MySqlite::kDatabaseName);
    } else {
        std::vector<UserInfo::PropInfo> read = db->getAllPropInfo();
        // An empty result does not replace the names read earlier.
        if (!read.empty()) lastRead = std::move(read);
    }
    db->closeSqlite();
    // Copied, not moved, so that lastRead still has the names the next time a shop is made. If no
    // read has succeeded yet, the list is empty and getPropName() answers " " for every card.
    propInfos = lastRead;
}

// ---- layout

void ShopLayer::addBackGround() {
    backdrop = Modal::addBackdrop(this);
    if (!backdrop) return;

    if (auto coin = eng::Sprite::createWithSpriteFrameName("gold.png")) {
        coin->setPosition(1470, 1020);
        backdrop->addChild(coin, 1);
    }
    if (auto box = eng::Sprite::createWithSpriteFrameName("buybox.png")) {
        box->setPosition(1600, 1020);
        backdrop->addChild(box);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", UserInfo::getInstance()->goldNum);
        if (auto label = eng::AtlasLabel::create(digits, "number/57.png", 18, 27, '0')) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
            box->addChild(label);
            // Stays null when the box or the label could not be made; setGold() and getGold() both
            // allow for that.
            goldLabel = label.get();
        }
    }
    Modal::addPictureButton(backdrop, "buygold.png", eng::Vec2(1740, 1020),
                            [this](eng::Ref* sender) { buyGoldCallback(sender, 0); });
}

void ShopLayer::addTableView() {
    skinTable =
        PanelParts::addTable(backdrop, this, eng::Size(kRowWidth, 780), kTableTag, eng::Vec2(80, 160), true);
}

void ShopLayer::addBackMenu() {
    Modal::addPictureButton(backdrop, "exit01.png", eng::Vec2(1800, 85),
                            [this](eng::Ref* sender) { closeCallback(sender); });
}

// ---- cards

eng::Size ShopLayer::cellSizeForTable(eng::TableView*) {
    return eng::Size(kRowWidth, kRowHeight);
}

ptrdiff_t ShopLayer::numberOfCellsInTableView(eng::TableView*) {
    // Division rounded up, so that a part-filled row still counts: (29 + 4) / 5 = 6 rows, the last
    // with four cards.
    return (kSkinCount + kCardsPerRow - 1) / kCardsPerRow;
}

eng::RefPtr<eng::TableViewCell> ShopLayer::tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) {
    eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
    if (cell) {
        // A reused cell still carries the cards of the row it showed before, so they go before new
        // ones are added.
        cell->removeAllChildren();
    } else {
        cell = eng::TableViewCell::create();
    }
    for (int column = 1; column <= kCardsPerRow; ++column) {
        // Rows count from 0 and columns from 1, so row 2, column 3 is skin 13. The last row begins
        // at 26, and its fifth column would be 30, where the loop stops.
        const int id = static_cast<int>(idx) * kCardsPerRow + column;
        if (id > kSkinCount) break;
        addCellId(cell.get(), id, column);
    }
    return cell;
}

void ShopLayer::addCellId(eng::TableViewCell* cell, int id, int column) {
    const float x = (column - 1) * kCardSpacing + kFirstCardX;
    // The card comes first: it is the cell's tap area.
    if (auto card = eng::Sprite::createWithSpriteFrameName("cellBg.png")) {
        card->setPosition(x, 210);
        cell->addChild(card);
    }
    auto preview = eng::Sprite::createWithSpriteFrameName(numberedFrame("player", id));
    if (preview) {
        preview->setPosition(x, 230);
        cell->addChild(preview);
    }
    if (auto name = eng::Label::createWithTTF(getPropName(id), kFont, 28)) {
        name->setColor(kNameGrey);
        name->setPosition(x + 15, 360);
        cell->addChild(name);
    }

    UserInfo* user = UserInfo::getInstance();
    eng::RefPtr<eng::MenuItem> item;
    if (user->isPlayerOwn(id)) {
        auto use =
            MyButton::create("box09.png", Global::readXml(69), eng::Size(165, 60), 30, eng::Color3B::WHITE);
        auto inUse =
            MyButton::create("goout.png", Global::readXml(71), eng::Size(165, 60), 30, eng::Color3B::WHITE);
        auto toggle = eng::ToggleMenuItem::createWithCallback(
            [this, id](eng::Ref* sender) { playCallback(sender, id); }, use, inUse);
        if (toggle) {
            toggle->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // State 0 is the first button, use, and state 1 the second, inUse.
            toggle->setSelectedIndex(user->chosenSkin == id ? 1 : 0);
            item = toggle;
        }
    } else {
        const auto [currency, amount] = skinPrice(id);
        if (auto buy = MyButton::createWithBuy(amount, "gold.png")) {
            // amount and currency are structured bindings, which C++17 lets a lambda capture only
            // through named copies like these.
            buy->setCallback([this, cell, amount = amount, id, currency = currency](eng::Ref* sender) {
                buyPropOrTrap(sender, cell, amount, id, currency);
            });
            item = buy;
        }
    }
    if (item) {
        auto menu = eng::Menu::create();
        menu->setPosition(x, 80);
        menu->addChild(item);
        cell->addChild(menu);
    }

    if (id >= kFirstLinedSkin) {
        // The preview makes room for the pattern plate. Skin 8 is in column 3, so x is 845: the
        // preview moves to 810 and the plate sits at 905.
        if (preview) preview->setPosition(x - 35, 230);
        if (auto plate = eng::Sprite::createWithSpriteFrameName("linesbg.png")) {
            plate->setPosition(x + 60, 230);
            if (auto lines = eng::Sprite::createWithSpriteFrameName(numberedFrame("lines", id))) {
                lines->setPosition(67, plate->getContentSize().height / 2);
                plate->addChild(lines);
            }
            cell->addChild(plate);
        }
    }
}

void ShopLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

bool ShopLayer::isInSight(eng::Ref* button) const {
    auto* node = dynamic_cast<eng::Node*>(button);
    // Without a node or a table there is nothing to measure, and the tap counts as in sight.
    if (!node || !skinTable) return true;
    // The middle of the button and the window of the table are both compared in world coordinates,
    // so the scroll position is already included. A middle exactly on the edge still counts.
    const eng::Vec2 middle = node->convertToWorldSpace(
        eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    eng::Vec2 origin = skinTable->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Size view = skinTable->getViewSize();
    return middle.x >= origin.x && middle.x <= origin.x + view.width && middle.y >= origin.y &&
           middle.y <= origin.y + view.height;
}

// ---- buttons

void ShopLayer::playCallback(eng::Ref* sender, int id) {
    UiSound::click();
    UserInfo* user = UserInfo::getInstance();
    if (!isInSight(sender)) {
        reloadKeepingOffset();  // the toggle switched itself; show the choice as it stands
        return;
    }
    // Tapping the chosen skin gives up the choice. Skin numbers start at 1, so 0 stands for none.
    // No other card changes, so the table need not be rebuilt.
    if (user->chosenSkin == id) {
        user->chosenSkin = 0;  // the toggle has already switched itself back
        return;
    }
    user->chosenSkin = id;
    // The card chosen before shows its first state again.
    reloadKeepingOffset();
}

void ShopLayer::buyPropOrTrap(eng::Ref* sender, eng::Node* cell, int price, int id, int currency) {
    UiSound::click();
    UserInfo* user = UserInfo::getInstance();
    // The card may still show its buy button although the skin is owned by now, so ownership is
    // asked again at the tap.
    if (user->isPlayerOwn(id) || !isInSight(sender)) return;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // A second tap while the confirmation is up (or on its way out) asks nothing more.
    if (!scene || scene->getChildByTag(TipLayer::kTag)) return;
    // Gold equal to the price is enough: with a price of 10, a player with 10 gets the
    // confirmation and one with 9 gets the tip.
    if (user->goldNum < price) {
        Global::getTip(TipKind::GOLD_SHORT);
        return;
    }
    // No gold is taken here. The tip receives the cell, price, skin and currency, which is all
    // this method knows of the purchase.
    auto tip = TipLayer::create(TipKind::CONFIRM_SKIN_PURCHASE, cell, price, id, currency);
    if (!tip) return;
    scene->addChild(tip, TipLayer::kTag, TipLayer::kTag);
    tip->pause();
    tip->moveIn();
}

void ShopLayer::buyGoldCallback(eng::Ref*, int kind) {
    UiSound::click();
    // Kinds other than 0 and 1 get the click sound and nothing more.
    if (kind != 0 && kind != 1) return;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The tag shows whether a gold shop is already up, so a second tap does not stack another one
    // on it.
    if (!scene || scene->getChildByTag(BuyGoldOrDiamondLayer::kTag)) return;
    auto goldShop = BuyGoldOrDiamondLayer::create(kind);
    if (!goldShop) return;
    scene->addChild(goldShop, BuyGoldOrDiamondLayer::kTag, BuyGoldOrDiamondLayer::kTag);
    goldShop->moveIn();
}

void ShopLayer::closeCallback(eng::Ref*) {
    UiSound::click();
    moveOut();
}

// ---- gold bar, table and life cycle

std::string ShopLayer::getPropName(int id) const {
    for (const auto& prop : propInfos) {
        if (prop.id == id) return prop.name;
    }
    return " ";
}

void ShopLayer::setGold(int n) {
    // The sound plays even when there is no label. Only the display changes here;
    // UserInfo::goldNum is left to the caller.
    UiSound::effect("music/gold.wav");
    if (goldLabel) goldLabel->setString(std::to_string(n));
}

int ShopLayer::getGold() const {
    // Reads back the number on display, not the account, so the two differ until setGold() is
    // called after a change. Without a label the answer is 0.
    return goldLabel ? std::atoi(goldLabel->getString().c_str()) : 0;
}

void ShopLayer::reloadKeepingOffset() {
    if (!skinTable) return;
    // The offset is taken before reloadData() and put back after it, so the table does not jump
    // under the player. Row count and height are fixed, so the old offset still fits the rebuilt
    // table.
    const eng::Vec2 offset = skinTable->getContentOffset();
    skinTable->reloadData();
    skinTable->setContentOffset(offset);
}

void ShopLayer::moveIn() {
    PopUp::moveIn(backdrop);
}

void ShopLayer::moveOut() {
    PopUp::moveOut(backdrop, this);
}

void ShopLayer::onEnter() {
    eng::Layer::onEnter();
    PopUp::lockMenu(getParent(), true);
}

void ShopLayer::onExit() {
    // The counterpart of the lock in onEnter(); without it the menu of the parent would stay
    // locked after the shop has gone.
    PopUp::lockMenu(getParent(), false);
    eng::Layer::onExit();
}
