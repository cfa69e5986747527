// The gold shop: a panel with the table of gold packages and a close button; a package's buy
// button opens the confirmation that starts the platform's payment.

#include "game/screens/BuyGoldOrDiamondLayer.h"

#include <string>

#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/common/MyTableView.h"
#include "game/screens/Modal.h"
#include "game/screens/PanelParts.h"
#include "game/screens/PopUp.h"
#include "game/screens/TipLayer.h"
#include "game/screens/UiSound.h"

namespace {

constexpr int kTableTag = 2;
constexpr float kRowWidth = 660, kRowHeight = 80;
// Centre line shared by all pieces of a row: 80 / 2 = 40.
constexpr float kRowMiddle = kRowHeight / 2;
// Children of a row found again when it is reused.
constexpr int kGoldTag = 3;
constexpr int kPriceTag = 4;
constexpr int kButtonMenuTag = 5;

// The picture is cut into 16 by 24 glyphs beginning with '0', so n must not be negative: '-' comes
// before '0' in the character order.
eng::RefPtr<eng::AtlasLabel> digits(int n) {
    return eng::AtlasLabel::create(std::to_string(n), "number/62.png", 16, 24, '0');
}

}  // namespace

// A package is known everywhere by its place in this list: the row number, the buy callback and
// TipLayer::createWithGold all take that index. Index 2, for example, is 40 gold for 30 yuan, so
// reordering the list changes what an index buys.
const std::vector<BuyGoldOrDiamondLayer::GoldPackage>& BuyGoldOrDiamondLayer::goldPackages() {
    static const std::vector<GoldPackage> packages = {{6, 6}, {20, 18}, {40, 30}, {100, 68}, {200, 98}};
    return packages;
}

eng::RefPtr<BuyGoldOrDiamondLayer> BuyGoldOrDiamondLayer::create(int kind) {
    eng::RefPtr<BuyGoldOrDiamondLayer> layer(new BuyGoldOrDiamondLayer());
    if (!layer->init(kind)) return nullptr;
    return layer;
}

bool BuyGoldOrDiamondLayer::init(int kind) {
    if (!eng::Layer::init()) return false;
    this->kind = kind;
    addBackGround();
    // addBackGround leaves panel null when the dialog cannot be made. The table and the close
    // button are both attached to it without a further check, so init has to stop here.
    if (!panel) return false;
    addTableView();
    addMenu();
    Modal::swallowTouches(this);
    Modal::closeOnBackKey(this, [this] { closeCallback(nullptr); });
    return true;
}

void BuyGoldOrDiamondLayer::addBackGround() {
    // The backdrop goes in before the box so that the box is drawn over it.
    Modal::addBackdrop(this);
    auto box = Modal::centredDialog(Global::readXml(42));
    if (!box) return;
    addChild(box);
    // A plain pointer is enough while the box stays a child of this layer, which holds the
    // reference.
    panel = box.get();
}

void BuyGoldOrDiamondLayer::addTableView() {
    packageTable =
        PanelParts::addTable(panel, this, eng::Size(kRowWidth, 460), kTableTag, eng::Vec2(-325, -300), true);
    // A missing table is tolerated here: the shop then opens without rows but can still be closed.
    if (packageTable) packageTable->setBounceable(false);
}

void BuyGoldOrDiamondLayer::addMenu() {
    const eng::Size size = panel->getContentSize();
    Modal::addPictureButton(panel, "exit02.png", eng::Vec2(size.width / 2, size.height / 2),
                            [this](eng::Ref* sender) { closeCallback(sender); });
}

// ---- rows

eng::Size BuyGoldOrDiamondLayer::cellSizeForTable(eng::TableView*) {
    return eng::Size(kRowWidth, kRowHeight);
}

ptrdiff_t BuyGoldOrDiamondLayer::numberOfCellsInTableView(eng::TableView*) {
    return static_cast<ptrdiff_t>(goldPackages().size());
}

eng::RefPtr<eng::TableViewCell> BuyGoldOrDiamondLayer::tableCellAtIndex(eng::TableView* table,
                                                                        ptrdiff_t idx) {
    // A row that scrolled out of view is used again when there is one. It still carries the pieces
    // and the buy callback of its former package, so fillRow runs for new and reused rows alike.
    eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    fillRow(cell.get(), static_cast<int>(idx));
    return cell;
}

// Works in two ways: a complete reused row only gets new numbers and a new callback, since the
// coin, bar and signs are the same for every package; any other row is built from nothing. The
// index must lie within goldPackages.
void BuyGoldOrDiamondLayer::fillRow(eng::TableViewCell* cell, int index) {
    const GoldPackage& package = goldPackages()[static_cast<size_t>(index)];
    // The index is captured by value, so each button keeps its own package after this call ends.
    auto buy = [this, index](eng::Ref* sender) { buyGoldAndDiamondCallback(sender, index); };
    auto* goldText = dynamic_cast<eng::AtlasLabel*>(cell->getChildByTag(kGoldTag));
    auto* priceText = dynamic_cast<eng::AtlasLabel*>(cell->getChildByTag(kPriceTag));
    eng::Node* buttonMenu = cell->getChildByTag(kButtonMenuTag);
    // All the tagged pieces must be there for the short way. A new row has none, and a row where a
    // picture failed to load lacks some, so both are rebuilt below.
    if (goldText && priceText && buttonMenu && !buttonMenu->getChildren().empty()) {
        goldText->setString(std::to_string(package.gold));
        priceText->setString(std::to_string(package.price));
        // Without this a reused row would show the new package but still buy the old one.
        if (auto* button = dynamic_cast<MyButton*>(buttonMenu->getChildren().front().get())) {
            button->setCallback(buy);
        }
        return;
    }
    // Clears the leftovers of an incomplete row, which would otherwise lie doubled under the new
    // pieces.
    cell->removeAllChildren();
    if (auto coin = eng::Sprite::createWithSpriteFrameName("gold.png")) {
        Global::setScale(coin.get(), eng::Size(50, 50));
        coin->setPosition(30, kRowMiddle);
        cell->addChild(coin);
    }
    if (auto times = eng::Sprite::createWithSpriteFrameName("x.png")) {
        times->setPosition(90, kRowMiddle);
        cell->addChild(times);
    }
    if (auto gold = digits(package.gold)) {
        // Anchored at its left edge, so longer numbers grow to the right, away from the times
        // sign.
        gold->setAnchorPoint(eng::Vec2(0, 0.5f));
        gold->setPosition(120, kRowMiddle);
        cell->addChild(gold, 0, kGoldTag);
    }
    // Added before the yuan sign and the price, which lie on it at the same drawing order and
    // would be hidden if the bar came later.
    if (auto bar = eng::NineSliceSprite::createWithSpriteFrameName("goout.png")) {
        bar->setContentSize(eng::Size(190, 50));
        bar->setColor(eng::Color3B(30, 30, 30));
        bar->setPosition(460, kRowMiddle);
        cell->addChild(bar);
    }
    if (auto yuan = eng::Sprite::createWithSpriteFrameName("rmb.png")) {
        yuan->setPosition(410, kRowMiddle);
        cell->addChild(yuan);
    }
    if (auto price = digits(package.price)) {
        price->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        price->setPosition(460, kRowMiddle);
        cell->addChild(price, 0, kPriceTag);
    }
    if (auto button =
            MyButton::create("box09.png", Global::readXml(43), eng::Size(135, 50), 32, eng::Color3B::WHITE)) {
        button->setCallback(buy);
        // The menu carries the position and the tag. The button must remain its first child,
        // because the reuse path above takes the front child as the button.
        auto menu = eng::Menu::create();
        menu->setPosition(565, kRowMiddle);
        menu->addChild(button);
        cell->addChild(menu, 0, kButtonMenuTag);
    }
}

// Touching a row outside its button does nothing; a purchase starts from the buy button alone.
void BuyGoldOrDiamondLayer::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

// ---- buttons and life cycle

void BuyGoldOrDiamondLayer::buyGoldAndDiamondCallback(eng::Ref*, int index) {
    UiSound::click();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // One confirmation at a time: a second tap while it is up (or leaving) starts no second payment.
    if (!scene || scene->getChildByTag(TipLayer::kTag)) return;
    auto tip = TipLayer::createWithGold(index);
    if (!tip) return;
    // Added under the same tag that is looked up above, which is how the next tap finds it.
    scene->addChild(tip, TipLayer::kTag, TipLayer::kTag);
    tip->pause();
    tip->moveIn();
}

// The sender is not used, so the back key can pass null.
void BuyGoldOrDiamondLayer::closeCallback(eng::Ref*) {
    UiSound::click();
    moveOut();
}

void BuyGoldOrDiamondLayer::moveIn() {
    PopUp::moveIn(panel);
}

void BuyGoldOrDiamondLayer::moveOut() {
    PopUp::moveOut(panel, this);
}

void BuyGoldOrDiamondLayer::onEnter() {
    eng::Layer::onEnter();
    // The list of paused nodes is kept so that onExit can hand the same ones to Modal::resume.
    pausedBelow = Modal::pauseOthers(getParent(), kTag);
}

void BuyGoldOrDiamondLayer::onExit() {
    Modal::resume(pausedBelow);
    eng::Layer::onExit();
}
