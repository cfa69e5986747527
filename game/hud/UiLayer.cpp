// UiLayer: building the HUD, the speed-up touch rules, the counters, mini-map and the ranking
// table (whose cells are reused and updated in place).

#include "game/hud/UiLayer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/MyTableView.h"
#include "game/common/SceneTags.h"
#include "game/hud/KillBanner.h"
#include "game/hud/Rocker.h"
#include "game/profile/UserInfo.h"
#include "game/world/GameLayer.h"
#include "game/world/NamePool.h"

namespace {
const char* const kFont = "fonts/SIMHEI.TTF";
const eng::Color3B kGrey(150, 150, 150);
const eng::Color3B kGold(243, 209, 75);
const eng::Color3B kPlayerRed(255, 0, 0);
constexpr float kRockerX = 210.0f, kRockerY = 210.0f, kRockerRadius = 125.0f;
constexpr float kPanelX = 190.0f;  // px from the right edge to the ranking panel's centre
constexpr float kCellWidth = 320.0f, kCellHeight = 40.0f;
// The children of a ranking cell, by which fillCell finds them again in a reused cell.
constexpr int kBadgeTag = 2, kNameTag = 3, kKillsTag = 4;
constexpr int kKillBannerTag = 20;
constexpr float kKillBannerBelowTop = 190.0f;  // px: under the top counters
constexpr float kOwnPlaceBelowTop = 665.0f;    // px: under the ranking table
constexpr int kOwnPlaceCaption = 161;          // "第%d名"
const eng::Color3B kSpeedUpDimmed(120, 120, 120);
constexpr uint8_t kSpeedUpDimmedOpacity = 150;

eng::RefPtr<eng::AtlasLabel> digits57(const char* text) {
    return eng::AtlasLabel::create(text, "number/57.png", 18, 27, '0');
}
eng::RefPtr<eng::AtlasLabel> digits62(const char* text) {
    return eng::AtlasLabel::create(text, "number/62.png", 16, 24, '0');
}
// Width a name starting at nameX may take before a digits label (which is anchored at its middle).
float roomBefore(const eng::Node* digits, float nameX) {
    // Works from the digits' left edge. For digits 48 wide at x 260, scale 1 and anchor 0.5, the
    // edge is at 260 - 24 = 236; a name starting at 20 may then take 236 - 8 - 20 = 208.
    constexpr float kGap = 8.0f;  // design pixels between the name and the digits
    const float left = digits->getPositionX() -
                       digits->getContentSize().width * digits->getScaleX() * digits->getAnchorPoint().x;
    return left - kGap - nameX;
}
// Names come from the service and the sign-in, of any length: they end in "…" before the digits.
void showName(eng::Label* label, const std::string& name, const eng::Node* digits) {
    // The digits must already show their final number, since their width decides where the name is
    // cut. Without digits the name is set with no width limit.
    if (!label) return;
    const std::string shown = Global::shortName(name);
    if (digits) {
        label->setStringWithin(shown, roomBefore(digits, label->getPositionX()));
    } else {
        label->setString(shown);
    }
}
// The digit sheets hold no minus sign: a negative count shows as 0.
void showNumber(eng::AtlasLabel* label, int value) {
    if (!label) return;
    // Large enough for any 32-bit int: ten digits, a sign and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", std::max(value, 0));
    label->setString(text);
}
// The number a digit label shows (0 when it is missing).
int shownNumber(const eng::AtlasLabel* label) {
    return label ? std::atoi(label->getString().c_str()) : 0;
}

// The battle scene sits below the HUD and cannot name it: the HUD offers its maker at start-up.
const bool kMakerOffered =
    (BattleView::setMaker([]() -> eng::RefPtr<eng::Node> { return UiLayer::create(); }), true);
}  // namespace

eng::RefPtr<UiLayer> UiLayer::create() {
    eng::RefPtr<UiLayer> layer(new UiLayer());
    if (!layer->init()) return nullptr;
    return layer;
}

// Null when no scene is running or the running one has no HUD. The cast also rejects a different
// layer that happens to use the same tag.
UiLayer* UiLayer::current() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<UiLayer*>(scene->getChildByTag(SceneTags::kHud)) : nullptr;
}

bool UiLayer::init() {
    if (!Layer::init()) return false;
    addUi();
    addLabel();
    addRankingList();
    auto listener = eng::EventListenerTouchOneByOne::create();
    // A press that onSpeedUpBegan accepts goes no further; one it refuses is still offered to the
    // listeners behind.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) { return onSpeedUpBegan(t); };
    listener->onTouchEnded = [this](eng::Touch* t, eng::Event*) { onSpeedUpEnded(t); };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

// ---- controls

void UiLayer::addUi() {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    auto rocker =
        Rocker::create(eng::Vec2(kRockerX, kRockerY), kRockerRadius, "ball.png", "rockerbg.png", false);
    if (rocker) addChild(rocker, 0, SceneTags::kJoystick);
    // The player is handed over later: the world layer must hold it by then.
    scheduleOnce([this](float dt) { setRockerControlObj(dt); }, 0.2f, "setRockerControlObj");
    if (auto button = eng::Sprite::createWithSpriteFrameName("speedup01.png")) {
        // The centre lies 210 px from the right edge, inside the 400 px strip that Rocker leaves
        // alone, so one finger can steer while another speeds up.
        button->setPosition(win.width - 210.0f, 210.0f);
        addChild(button);
        speedUpButton = button.get();
        showSpeedUpAllowed();
    }
}

// Reads the player afresh from the world instead of keeping a pointer. The look is not updated by
// itself: it is set when the button is made, when the length changes (setLen) and when the player
// goes (removePlayer).
void UiLayer::showSpeedUpAllowed() {
    if (!speedUpButton) return;
    GameLayer* world = GameLayer::current();
    Snake* snake = world ? world->player.get() : nullptr;
    bool allowed = snake && snake->getStatus() != Snake::STATUS::DEAD && snake->canSpeedUp();
    speedUpButton->setColor(allowed ? eng::Color3B::WHITE : kSpeedUpDimmed);
    speedUpButton->setOpacity(allowed ? 255 : kSpeedUpDimmedOpacity);
}

// Runs once, shortly after the HUD is built. From then on the rocker holds a plain pointer to the
// player, which releasePlayer must clear when the snake leaves.
void UiLayer::setRockerControlObj(float /*dt*/) {
    auto* rocker = dynamic_cast<Rocker*>(getChildByTag(SceneTags::kJoystick));
    GameLayer* world = GameLayer::current();
    if (rocker && world) rocker->setControlObj(world->player.get());
}

void UiLayer::onEnter() {
    Layer::onEnter();
    // A desktop has one pointer: Space holds the speed-up button, arrows and WASD drag the knob.
    auto* events = eng::Director::getInstance()->getEventDispatcher();
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    // The keys act as touches at fixed points, which repeat the positions given in addUi. Moving
    // the button or the rocker there means moving these points too.
    events->bindKeyToTouch(eng::KeyCode::KEY_SPACE, eng::Vec2(win.width - 210.0f, 210.0f));
    eng::Vec2 centre(kRockerX, kRockerY);
    events->bindKeysToDrag(eng::KeyCode::KEY_UP_ARROW, eng::KeyCode::KEY_DOWN_ARROW,
                           eng::KeyCode::KEY_LEFT_ARROW, eng::KeyCode::KEY_RIGHT_ARROW, centre,
                           kRockerRadius);
    events->bindKeysToDrag(eng::KeyCode::KEY_W, eng::KeyCode::KEY_S, eng::KeyCode::KEY_A, eng::KeyCode::KEY_D,
                           centre, kRockerRadius);
}

// The bindings sit in the shared dispatcher and not in this layer; left in place, the keys would
// go on making touches in the next scene.
void UiLayer::onExit() {
    eng::Director::getInstance()->getEventDispatcher()->clearKeyBindings();
    Layer::onExit();
}

void UiLayer::showSpeedUpPressed(bool pressed) {
    if (speedUpButton) speedUpButton->setSpriteFrame(pressed ? "speedup02.png" : "speedup01.png");
}

// Returns true only when the press really starts the speed-up, so onSpeedUpEnded is paired with a
// started press. The snake is tested before the button's area because a missing or dead snake
// refuses the touch wherever it falls.
bool UiLayer::onSpeedUpBegan(eng::Touch* touch) {
    if (speedUpHeld || !speedUpButton) return false;  // a second finger cannot press it again
    GameLayer* world = GameLayer::current();
    Snake* snake = world ? world->player.get() : nullptr;
    if (!snake || snake->getStatus() == Snake::STATUS::DEAD) return false;
    // The box is in this layer's space and the touch in the screen's; the two agree as long as the
    // layer stays at the origin, unscaled.
    const bool onButton = speedUpButton->getBoundingBox().containsPoint(touch->getLocation());
    if (!snake->canSpeedUp()) {
        // Too short to speed up: the dimmed button shakes, so the press is seen to be refused.
        if (onButton) {
            eng::Size win = eng::Director::getInstance()->getVisibleSize();
            // A new press may cut a shake short, leaving the button off its place. Stopping it and
            // resetting the position keeps such offsets from adding up; a full shake ends where it
            // began, as 10 - 20 + 10 = 0.
            speedUpButton->stopAllActions();
            speedUpButton->setPosition(win.width - 210.0f, 210.0f);
            speedUpButton->runAction(eng::Sequence::create(eng::MoveBy::create(0.04f, eng::Vec2(10, 0)),
                                                           eng::MoveBy::create(0.08f, eng::Vec2(-20, 0)),
                                                           eng::MoveBy::create(0.04f, eng::Vec2(10, 0))));
        }
        return false;
    }
    if (!onButton) return false;
    speedUpHeld = true;
    showSpeedUpPressed(true);
    snake->setCurSpeedScale(2);
    return true;
}

// The button is released first, whatever became of the snake: if the player died during the press,
// speedUpHeld would otherwise stay true and block later presses.
void UiLayer::onSpeedUpEnded(eng::Touch* /*touch*/) {
    speedUpHeld = false;
    showSpeedUpPressed(false);
    GameLayer* world = GameLayer::current();
    Snake* snake = world ? world->player.get() : nullptr;
    if (snake && snake->getStatus() != Snake::STATUS::DEAD) snake->setCurSpeedScale(1);
}

// ---- counters and mini-map

void UiLayer::addLabel() {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    if (auto bar = eng::Sprite::createWithSpriteFrameName("lenbg.png")) {
        bar->setPosition(win.width / 2, win.height - bar->getContentSize().height / 2);
        addChild(bar);
        // A grey caption and, to its right, the grey digits it names (both on the bar's middle line).
        auto counter = [&bar](int captionId, float captionX, float digitsX,
                              const char* text) -> eng::AtlasLabel* {
            const float y = 50.0f;
            if (auto caption = eng::Label::createWithTTF(Global::readXml(captionId), kFont, 36)) {
                caption->setColor(kGrey);
                caption->setPosition(captionX, y);
                bar->addChild(caption);
            }
            auto digits = digits57(text);
            if (!digits) return nullptr;
            // Anchored at the left, so a growing number spreads away from its caption and not over
            // it.
            digits->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            digits->setPosition(digitsX, y);
            digits->setColor(kGrey);
            bar->addChild(digits);
            return digits.get();
        };
        // The texts given here stand until setLen and setBreakNum bring a different number.
        lengthLabel = counter(51, 115.0f, 175.0f, "40");
        killsLabel = counter(53, 400.0f, 460.0f, "0");
    }
    if (auto map = eng::Sprite::createWithSpriteFrameName("compass.png")) {
        map->setPosition(200.0f, win.height - 160.0f);
        addChild(map);
        compass = map.get();
        // Kept for setPlayerPos, which scales map positions to this size.
        compassSize = map->getContentSize();
        // As a child of the compass, the marker is placed from the compass's lower left corner,
        // which stands for the map's origin.
        if (auto marker = eng::Sprite::createWithSpriteFrameName("player.png")) {
            map->addChild(marker);
            playerMarker = marker.get();
        }
    }
}

// Unchanged values stop here, so it can be called often at little cost. Whether the snake may
// speed up depends on its length, so the button's look is renewed along with the number.
void UiLayer::setLen(int score) {
    if (score == shownLen) return;
    shownLen = score;
    showNumber(lengthLabel, score);
    showSpeedUpAllowed();
}

void UiLayer::showKill(const std::string& victim) {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    // Looked up by tag and not kept as a pointer, because the banner removes itself when its time
    // is over and a kept pointer would then dangle.
    if (getChildByTag(kKillBannerTag)) removeChildByTag(kKillBannerTag);
    if (auto banner = KillBanner::create(victim)) {
        banner->setPosition(win.width / 2, win.height - kKillBannerBelowTop);
        addChild(banner, 1, kKillBannerTag);
    }
}

void UiLayer::setBreakNum(int kills) {
    if (kills == shownKills) return;
    shownKills = kills;
    showNumber(killsLabel, kills);
}

// Scales the world position down to the compass: on a map 4000 wide with a compass 200 wide, x
// 1000 lands at 1000 / 4000 * 200 = 50. A map without a size is skipped, as it would divide by
// zero.
void UiLayer::setPlayerPos(eng::Vec2 mapPos) {
    GameLayer* world = GameLayer::current();
    if (!playerMarker || !world) return;
    eng::Size m = world->getMapSize();
    if (m.width <= 0.0f || m.height <= 0.0f) return;
    playerMarker->setPosition(mapPos.x / m.width * compassSize.width,
                              mapPos.y / m.height * compassSize.height);
}

// Reads the numbers and the name back from the labels, so it reports what the player sees: a
// shortened name, and 0 for a negative count.
BattleView::Shown UiLayer::shown() const {
    Shown now;
    now.length = shownNumber(lengthLabel);
    now.kills = shownNumber(killsLabel);
    if (bestNameLabel) now.bestName = bestNameLabel->getString();
    now.bestValue = shownNumber(bestValueLabel);
    return now;
}

// Lets go of everything in the HUD that stands for the player. The rocker's plain pointer must be
// cleared before the snake is destroyed, or the next drag would use a dead object.
void UiLayer::releasePlayer() {
    removePlayer();
    if (auto* rocker = dynamic_cast<Rocker*>(getChildByTag(SceneTags::kJoystick)))
        rocker->setControlObj(nullptr);
}

// The button dims only if the world's player is already dead or gone, so call this after that
// change. Clearing the marker makes later setPlayerPos calls, and a second call here, harmless.
void UiLayer::removePlayer() {
    showSpeedUpAllowed();  // no snake left to speed up
    if (!playerMarker) return;
    playerMarker->removeFromParent();
    playerMarker = nullptr;
}

// ---- best record and ranking

void UiLayer::setBestLabel() {
    showNumber(bestValueLabel, bestValue);
    showName(bestNameLabel, bestName, bestValueLabel);
}

void UiLayer::setBestRecord(const std::string& name, int value) {
    bestName = name;
    bestValue = value;
    setBestLabel();
}

// Fills the best record with a made-up name and a value drawn between 200 and 800. Like
// setBestRecord, it replaces whatever was shown before.
void UiLayer::showInventedBest() {
    bestName = getRandomName();
    bestValue = Global::randInt(200, 800);
    setBestLabel();
}

// A draw of 81 to 200, 120 of the 200 numbers, tries the profile's name list, passing along the
// names already used. The other draws, and a try that finds no unused name, get a generated name,
// so a name is returned either way.
std::string UiLayer::getRandomName() {
    int k = Global::randInt(1, 200);
    std::string name;
    UserInfo* profile = UserInfo::getInstance();
    if (k > 80 && NamePool::drawUnused(profile->aiNames, profile->usedAiNames, name)) return name;
    return NamePool::generatedName();
}

void UiLayer::addRankingList() {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    // Adds a framed box of the given size, centred kPanelX from the right edge so that all of them
    // line up. It returns null when the picture is missing, and the caller then leaves out that
    // part.
    auto box = [&](float w, float h, float y) {
        auto sprite = eng::NineSliceSprite::createWithSpriteFrameName("rankbox.png");
        if (!sprite) return sprite;
        sprite->setContentSize(eng::Size(w, h));
        sprite->setPosition(win.width - kPanelX, y);
        addChild(sprite);
        return sprite;
    };
    if (auto header = box(335.0f, 80.0f, win.height - 60.0f)) {
        if (auto caption = eng::Label::createWithTTF(Global::readXml(68), kFont, 60)) {
            caption->setColor(kGrey);
            caption->setPosition(335.0f / 2, 80.0f / 2);
            header->addChild(caption);
        }
    }
    if (auto best = box(335.0f, 90.0f, win.height - 160.0f)) {
        if (auto caption = eng::Label::createWithTTF(Global::readXml(66), kFont, 30)) {
            caption->setColor(kGrey);
            caption->setPosition(65.0f, 70.0f);
            best->addChild(caption);
        }
        if (auto name = eng::Label::createWithTTF("", kFont, 30)) {
            name->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
            name->setPosition(20.0f, 30.0f);
            name->setColor(kGold);
            best->addChild(name);
            bestNameLabel = name.get();
        }
        if (auto value = digits62("0")) {
            value->setPosition(260.0f, 30.0f);
            value->setColor(kGold);
            best->addChild(value);
            bestValueLabel = value.get();
        }
        // Done once both labels exist, since the name is fitted to the digits. The player's own
        // name stands here until setBestRecord or showInventedBest replaces it.
        showName(bestNameLabel, UserInfo::getInstance()->name, bestValueLabel);
    }
    if (auto panel = box(335.0f, 410.0f, win.height - 430.0f)) {
        // The layer is the table's data source, and create already asks it for cells, so shownRows
        // must be usable by now. With rows 40 high, a view of 395 holds nine whole rows and most
        // of a tenth.
        auto table = MyTableView::create(this, eng::Size(320.0f, 395.0f), 1);
        if (table) {
            table->setDelegate(this);
            table->setDirection(eng::ScrollView::Direction::VERTICAL);
            table->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
            table->setPosition(10.0f, 10.0f);
            table->setBounceable(true);
            table->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
            table->setTouchEnabled(false);
            panel->addChild(table);
            rankTable = table.get();
        }
    }
    // The panel is 410 high around a centre 430 below the top, so it ends at 635. This row, 50
    // high around 665, starts at 640, which leaves 5 px between them.
    addOwnPlace(win.height - kOwnPlaceBelowTop);
}

void UiLayer::addOwnPlace(float y) {
    eng::Size win = eng::Director::getInstance()->getVisibleSize();
    auto box = eng::NineSliceSprite::createWithSpriteFrameName("rankbox.png");
    if (!box) return;
    const eng::Size size(335.0f, 50.0f);
    box->setContentSize(size);
    box->setPosition(win.width - kPanelX, y);
    // Stays hidden until showOwnPlace finds the player below the visible rows.
    box->setVisible(false);
    addChild(box);
    ownPlaceBox = box.get();
    const float mid = size.height / 2;
    // A text of the row, anchored at its left middle.
    auto text = [&](float x, eng::Color3B colour) -> eng::Label* {
        auto label = eng::Label::createWithTTF("", kFont, 28);
        label->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        label->setPosition(x, mid);
        label->setColor(colour);
        box->addChild(label);
        return label.get();
    };
    ownPlaceLabel = text(12.0f, kGold);
    ownNameLabel = text(112.0f, kPlayerRed);
    if (auto kills = digits62("0")) {
        kills->setPosition(298.0f, mid);
        kills->setScale(0.9f);
        box->addChild(kills);
        ownKillsLabel = kills.get();
    }
}

// Pins the player's own row under the table when the table cannot show it. Places count from 1, so
// index 14 gives place 15; 0 means the player is not in the list, which also hides the row.
void UiLayer::showOwnPlace() {
    if (!ownPlaceBox) return;
    int place = 0;
    for (size_t i = 0; i < rankList.size() && place == 0; ++i)
        if (rankList[i].isPlayer) place = static_cast<int>(i) + 1;
    const bool pinned = place > kVisibleRows;
    ownPlaceBox->setVisible(pinned);
    if (!pinned) return;
    const UserBreakInfo& row = rankList[place - 1];
    // Each text is set only when its value differs from the one last shown, as this runs on every
    // reloadRanking. The kills come before the name because showName measures their digits.
    if (place != shownOwnPlace && ownPlaceLabel) {
        shownOwnPlace = place;
        ownPlaceLabel->setString(Global::readXmlWith(kOwnPlaceCaption, std::to_string(place)));
    }
    if (row.breakNum != shownOwnKills) {
        shownOwnKills = row.breakNum;
        showNumber(ownKillsLabel, row.breakNum);
    }
    if (row.name != shownOwnName) {
        shownOwnName = row.name;
        showName(ownNameLabel, row.name, ownKillsLabel);
    }
}

// Compares the fields that a cell displays, isPlayer among them because it decides the name's
// colour. A field newly shown in fillCell must be compared here too, or a change in it would not
// reach the table. The size test first keeps the index valid in both lists.
bool UiLayer::sameAsShown() const {
    if (shownRows.size() != rankList.size()) return false;
    for (size_t i = 0; i < rankList.size(); ++i) {
        const UserBreakInfo &a = rankList[i], &b = shownRows[i];
        if (a.breakNum != b.breakNum || a.isPlayer != b.isPlayer || a.name != b.name) return false;
    }
    return true;
}

// Call it after changing rankList. The list is copied to shownRows, which is what the table's
// callbacks read, and the table is reloaded only if something visible changed. The player's own
// row comes first, ahead of the early return, because it reads rankList directly and works without
// the table.
void UiLayer::reloadRanking() {
    showOwnPlace();
    if (!rankTable || sameAsShown()) return;
    bool countChanged = shownRows.size() != rankList.size();
    shownRows.resize(rankList.size());
    for (size_t i = 0; i < rankList.size(); ++i) {
        // Assigning into the existing rows lets their strings reuse the memory they already have.
        shownRows[i].name.assign(rankList[i].name);
        shownRows[i].breakNum = rankList[i].breakNum;
        shownRows[i].isPlayer = rankList[i].isPlayer;
    }
    rankTable->reloadData();
    // The table cannot be scrolled: keep the best row at the top when rows come or go.
    if (countChanged) rankTable->setContentOffset(rankTable->minContainerOffset());
}

eng::Size UiLayer::cellSizeForTable(eng::TableView* /*table*/) {
    return eng::Size(kCellWidth, kCellHeight);
}

ptrdiff_t UiLayer::numberOfCellsInTableView(eng::TableView* /*table*/) {
    // Counts the copy and not rankList: fillCell indexes shownRows, and rankList may have changed
    // length since the last reload.
    return static_cast<ptrdiff_t>(shownRows.size());
}

// Rows do nothing when touched; addRankingList switches the table's touch off as well.
void UiLayer::tableCellTouched(eng::TableView* /*table*/, eng::TableViewCell* /*cell*/) {}

// Takes a used cell if the table has one to spare, else builds one with empty name and kills
// labels under their tags. Whatever depends on the row is left to fillCell, because a reused cell
// still carries the content of its former row.
eng::RefPtr<eng::TableViewCell> UiLayer::tableCellAtIndex(eng::TableView* table, ptrdiff_t idx) {
    eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
    if (!cell) {
        cell = eng::TableViewCell::create();
        auto name = eng::Label::createWithTTF("", kFont, 30);
        name->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        name->setPosition(55.0f, 20.0f);
        cell->addChild(name, 0, kNameTag);
        auto kills = digits62("0");
        kills->setPosition(288.0f, 20.0f);
        kills->setScale(0.9f);
        cell->addChild(kills, 0, kKillsTag);
    }
    fillCell(cell.get(), static_cast<int>(idx));
    return cell;
}

void UiLayer::fillCell(eng::TableViewCell* cell, int row) {
    const UserBreakInfo& info = shownRows[row];
    // The badge depends only on the row: rebuilt only when the cell moved to another row.
    intptr_t shownRow = reinterpret_cast<intptr_t>(cell->getUserData()) - 1;
    // The user data holds the row plus one: row 0 is stored as 1, and the null of a new cell reads
    // as -1, which matches no row. A cell that has no badge is also tried again.
    if (shownRow != row || !cell->getChildByTag(kBadgeTag)) {
        if (cell->getChildByTag(kBadgeTag)) cell->removeChildByTag(kBadgeTag);
        static const char* const medals[3] = {"first.png", "silver.png", "bronze.png"};
        eng::RefPtr<eng::Node> badge;
        // The first three rows get a medal and the rest their place: row 3 shows "4". Either one
        // is held as a plain node, so the placing below serves both.
        if (row < 3) {
            auto medal = eng::Sprite::createWithSpriteFrameName(medals[row]);
            if (medal) medal->setScale(0.4f);
            badge = medal;
        } else {
            char text[16];
            std::snprintf(text, sizeof text, "%d", row + 1);
            auto number = digits62(text);
            if (number) number->setScale(0.9f);
            badge = number;
        }
        if (badge) {
            badge->setPosition(25.0f, 20.0f);
            cell->addChild(badge, 0, kBadgeTag);
        }
        cell->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(row) + 1));
    }
    auto* kills = dynamic_cast<eng::AtlasLabel*>(cell->getChildByTag(kKillsTag));
    if (kills) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", info.breakNum);
        // Kill counts often stay the same between reloads; the comparison avoids setting the same
        // text again.
        if (kills->getString() != text) kills->setString(text);
    }
    if (auto* name = dynamic_cast<eng::Label*>(cell->getChildByTag(kNameTag))) {
        // Comes after the kills, whose width limits the name. The colour is set in both cases,
        // because a reused cell may have been the player's red row before.
        showName(name, info.name, kills);
        name->setColor(info.isPlayer ? kPlayerRed : kGrey);
    }
}
