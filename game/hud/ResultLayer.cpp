// The battle result panel: kills and score, the two buttons, and the saving of the records that the battle
// improved.

#include "game/hud/ResultLayer.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/AtlasLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/MyDialogBox.h"
#include "game/common/SceneTags.h"
#include "game/profile/MySqlite.h"
#include "game/profile/RecordSaver.h"
#include "game/profile/UserInfo.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/Modal.h"
#include "game/screens/StartScene.h"
#include "game/screens/UiSound.h"
#include "game/world/GameLayer.h"
#include "game/world/Snake.h"

namespace {

constexpr float kPopSeconds = 0.3f;
const eng::Color3B kGrey(150, 150, 150);
const char* const kFont = "fonts/SIMHEI.TTF";
const eng::Color3B kCauseRed(225, 110, 100);
const eng::Color3B kRecordGold(243, 209, 75);
constexpr int kKilledByCaption = 162, kBorderCaption = 163, kSurvivedCaption = 164, kNewRecordCaption = 165;
// Panel space, between the score row and the body's bottom border (at -183.5), with room on both.
constexpr float kCauseY = -104.0f, kSurvivedY = -136.0f;
constexpr int kDeathFontSize = 26;

// The front end hands the battle this way of opening the panel (the front end cannot name it).
const bool kOpenerOffered = (FrontHooks::setResultPanelOpener(&ResultLayer::openOverBattle), true);

}  // namespace

// The order matters: create runs init, which saves the records and sets newRecord, and showDeath
// reads that flag to decide on the "new record" text. The records are therefore updated even when
// there is no running scene to show the panel in. openAfter comes last because it hides the
// finished panel until the death has played.
void ResultLayer::openOverBattle(int kills, int score) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    auto result = ResultLayer::create(kills, score);
    if (!scene || !result) return;
    GameLayer* world = GameLayer::current();
    // Without a world or a player the panel still opens, naming the border as the cause and 0
    // seconds as the time.
    const Snake* player = world ? world->player.get() : nullptr;
    result->showDeath(player ? player->getKilledBy() : "", world ? world->playerSeconds : 0.0f);
    scene->addChild(result, SceneTags::kResultZOrder);
    result->openAfter(ResultLayer::kDeathSeconds);
}

eng::RefPtr<ResultLayer> ResultLayer::create(int kills, int score) {
    eng::RefPtr<ResultLayer> layer(new ResultLayer());
    if (!layer->init(kills, score)) return nullptr;
    return layer;
}

// The figures are stored first because addBackGround prints them, and addBackGround goes before
// addMenu because the buttons hang on the panel it makes.
bool ResultLayer::init(int kills, int score) {
    if (!eng::Layer::init()) return false;
    this->kills = kills;
    this->score = score;
    addBackGround();
    addMenu();
    saveResult();
    // Modal: the battle behind goes on but receives no touch.
    Modal::swallowTouches(this);
    return true;
}

void ResultLayer::addBackGround() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    backdrop = Modal::addBackdrop(this);
    auto box = MyDialogBox::create(1, "box02.png", eng::Size(700, 67), "box07.png", eng::Size(700, 300),
                                   Global::readXml(48), 36);
    // Without the box, panel stays null; addMenu, moveIn, openAfter, showDeath and moveOut all
    // test for that and do nothing. The records are still saved.
    if (!box) return;
    box->setPosition(win.width / 2, win.height / 2 + 50);
    addChild(box);
    // A plain pointer is enough: the layer holds the box as its child. The same goes for menu,
    // which the panel holds.
    panel = box.get();
    // One row per figure: its caption on the left, the number in the digit atlas on the right.
    const std::pair<int, int> rows[] = {{50, kills}, {51, score}};
    // Heights in panel space, measured from the box's middle: kills above it, score below.
    const float rowY[] = {45, -60};
    for (int i = 0; i < 2; ++i) {
        if (auto caption = eng::Label::createWithTTF(Global::readXml(rows[i].first), kFont, 44)) {
            caption->setColor(kGrey);
            caption->setPosition(-147, rowY[i]);
            panel->addChild(caption);
        }
        if (auto number =
                eng::AtlasLabel::create(std::to_string(rows[i].second), "number/57.png", 18, 27, '0')) {
            number->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            number->setColor(kGrey);
            number->setScale(1.2f);
            number->setPosition(185, rowY[i]);
            panel->addChild(number);
        }
    }
}

void ResultLayer::addMenu() {
    if (!panel) return;
    auto buttons = eng::Menu::create();
    // With the menu at the panel's origin, the button positions below are in the same space as
    // their captions, so one x serves both.
    buttons->setPosition(0, 0);
    panel->addChild(buttons);
    menu = buttons.get();
    struct Choice {
        const char* picture;
        float x;
        int caption;
        std::function<void(eng::Ref*)> action;
    };
    const Choice choices[] = {{"exit03.png", -180, 46, [this](eng::Ref* sender) { backCallback(sender); }},
                              {"restart.png", 174, 47, [this](eng::Ref* sender) { againCallback(sender); }}};
    for (const Choice& choice : choices) {
        if (auto button = MyButton::create(choice.picture)) {
            button->setPosition(choice.x, -294);
            button->setCallback(choice.action);
            buttons->addChild(button);
        }
        if (auto caption = eng::Label::createWithTTF(Global::readXml(choice.caption), kFont, 32)) {
            caption->setColor(kGrey);
            caption->setPosition(choice.x, -399);
            panel->addChild(caption);
        }
    }
}

void ResultLayer::saveResult() {
    // The profile changes now (the panel and the menu show it); the database write and the
    // service's copy follow in the next frames.
    UserInfo* user = UserInfo::getInstance();
    // Both comparisons must be made before the profile is changed below. They are strict: with a
    // best score of 300 and most kills 5, a battle of 320 and 5 improves only the score. A second
    // call would find nothing improved and clear newRecord.
    const bool longer = score > user->len, moreKills = kills > user->breakNum;
    newRecord = longer || moreKills;
    if (longer) user->len = score;
    if (moreKills) user->breakNum = kills;
    // The daily best from an earlier day is replaced by today's first battle, whatever it is.
    const bool newDailyBest = !Global::isDateToday(user->bestBreakTime) || kills > user->bestBreakNum;
    if (newDailyBest) {
        user->bestBreakNum = kills;
        user->bestBreakTime = Global::getCurrentTimeHorizontal();
    }
    // The values are copied into locals so that the delayed write captures them and not this
    // layer, which may be gone when it runs. Naming a member inside the lambda would capture the
    // layer's pointer.
    const int len = user->len, breakNum = user->breakNum, best = user->bestBreakNum;
    const std::string bestTime = user->bestBreakTime;
    RecordSaver::getInstance().saveLater([=] {
        MySqlite* db = MySqlite::getInstance();
        if (longer) db->setLen(len);
        if (moreKills) db->setBreakNum(breakNum);
        if (newDailyBest) db->setBestBreakNum(best, bestTime);
    });
}

// Pops the panel from a tenth of its size to full size, slightly overshooting on the way. It does
// not make the panel visible; openAfter does that first.
void ResultLayer::moveIn() {
    if (!panel) return;
    panel->setScale(0.1f);
    panel->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(kPopSeconds, 1.0f)));
}

// Hides the panel and disables the menu, fades the backdrop in over the given time, then reverses
// both and calls moveIn. The timer runs on this layer and not on the hidden panel, so it belongs
// to the object its callback uses.
void ResultLayer::openAfter(float seconds) {
    if (!panel) return;
    panel->setVisible(false);
    panel->setScale(0.1f);
    if (menu) menu->setEnabled(false);
    if (backdrop) {
        // Starts from clear, so that the backdrop does not cover the death in the first frame.
        backdrop->setOpacity(0);
        backdrop->runAction(eng::FadeIn::create(seconds));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), eng::CallFunc::create([this] {
                                        panel->setVisible(true);
                                        if (menu) menu->setEnabled(true);
                                        moveIn();
                                    })));
}

// Adds its lines to the panel, so it belongs after init and, as newRecord is read here, after
// saveResult. Each call adds new labels without removing earlier ones, so call it once.
void ResultLayer::showDeath(const std::string& killer, float secondsSurvived) {
    if (!panel) return;
    const std::string cause = killer.empty()
                                  ? Global::readXml(kBorderCaption)
                                  : Global::readXmlWith(kKilledByCaption, Global::shortName(killer));
    if (auto line = eng::Label::createWithTTF(cause, kFont, kDeathFontSize)) {
        line->setColor(kCauseRed);
        line->setPosition(0, kCauseY);
        panel->addChild(line);
    }
    // Whole seconds, cut and not rounded: 59.9 shows as 59.
    const int seconds = static_cast<int>(secondsSurvived);
    auto survived = eng::Label::createWithTTF(Global::readXmlWith(kSurvivedCaption, std::to_string(seconds)),
                                              kFont, kDeathFontSize);
    eng::RefPtr<eng::Label> record;
    if (newRecord)
        record = eng::Label::createWithTTF(Global::readXml(kNewRecordCaption), kFont, kDeathFontSize);
    // One line, centred as a whole: the time survived, then "new record" in gold.
    constexpr float kGap = 20.0f;
    // With texts 200 and 120 wide, the line is 200 + 20 + 120 = 340 wide and starts at -170. The
    // record text then starts at -170 + 200 + 20 = 50 and ends at 170, so the pair is centred.
    float width = survived ? survived->getContentSize().width : 0.0f;
    if (record) width += kGap + record->getContentSize().width;
    float x = -width / 2;
    if (survived) {
        // Anchored at the left middle, because x is the text's left edge here and not its centre.
        survived->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        survived->setColor(kGrey);
        survived->setPosition(x, kSurvivedY);
        panel->addChild(survived);
        x += survived->getContentSize().width + kGap;
    }
    if (record) {
        record->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        record->setColor(kRecordGold);
        record->setPosition(x, kSurvivedY);
        panel->addChild(record);
    }
}

// Shrinks the panel and then removes the whole layer, backdrop included. Removal may destroy the
// layer, so nothing may follow it in the sequence.
void ResultLayer::moveOut() {
    if (!panel) return;
    panel->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(kPopSeconds, 0.1f)),
                                           eng::CallFunc::create([this] { removeFromParent(); })));
}

// Ends the battle's frame updates before the scene is replaced; until a button is pressed the
// world goes on running behind the panel. A scene without a world layer is left as it is.
void ResultLayer::stopWorld() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (eng::Node* world = scene ? scene->getChildByTag(SceneTags::kWorld) : nullptr)
        world->unscheduleUpdate();
}

void ResultLayer::backCallback(eng::Ref*) {
    UiSound::click();
    stopWorld();
    eng::Director::getInstance()->replaceScene(StartScene::create());
}

// Goes through the loading scene, which is told to load a battle, where backCallback opens the
// main menu directly.
void ResultLayer::againCallback(eng::Ref*) {
    UiSound::click();
    stopWorld();
    eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::GAME));
}
