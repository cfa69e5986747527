// The main menu: header with head picture, name and version, the eight buttons with captions, falling beans,
// the 5-second activity request and the activities marker.

#include "game/screens/StartScene.h"

#include "engine/actions/Actions.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/bridge/DesktopPhotoPicker.h"
#include "game/common/Global.h"
#include "game/common/MyButton.h"
#include "game/common/SceneTags.h"
#include "game/online/NetworkUtil.h"
#include "game/profile/ImagePicker.h"
#include "game/profile/MySqlite.h"
#include "game/screens/ActivityLayer.h"
#include "game/screens/BeanRain.h"
#include "game/screens/HelpLayer.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/RankingListLayer.h"
#include "game/screens/SettingLayer.h"
#include "game/screens/ShopLayer.h"
#include "game/screens/UiSound.h"
#include "game/screens/WeiXinLayer.h"
#include "game/world/GameScene.h"

namespace {

constexpr float kActivityRequestSeconds = 5.0f;
constexpr float kHeadChangeSeconds = 0.2f;  // from a new head picture to the rebuilt menu
constexpr int kTooLargeText = 150;           // a picked head picture refused for its size
constexpr int kUnreadableText = 151;         // or because it is no picture
constexpr int kBeanCount = 20;
const eng::Color3B kGrey(150, 150, 150);
const char* const kFont = "fonts/SIMHEI.TTF";

// One button of the menu and the caption under it.
struct MenuEntry {
    int id;  // what menuCallback is told
    const char* frame;
    eng::Vec2 position;
    int caption;  // caption number in desc.xml
    int fontSize;
    bool white;  // else grey
};

// In the order they are added.
const MenuEntry kEntries[] = {
    {1, "endless.png", {780, 352}, 78, 44, true},   {2, "pk.png", {1263, 341}, 79, 44, true},
    {8, "help01.png", {85, 133}, 35, 32, false},    {3, "rank01.png", {250, 133}, 30, 32, false},
    {6, "set01.png", {420, 133}, 33, 32, false},    {4, "skin01.png", {1820, 985}, 41, 32, false},
    {7, "share01.png", {1820, 800}, 34, 32, false}, {5, "active01.png", {1820, 620}, 32, 32, false},
};

const BeanRain::Area kBeanArea{100, 1820, 300, 1130, 1280};

// The tag serves both as child tag and as drawing order. The screen is added before moveIn, so it
// already has a parent when it starts to move. When its create gave null, the menu stays as it
// was.
template <class Screen>
void openScreen(eng::Scene* menu, eng::RefPtr<Screen> screen, int tag) {
    if (!screen) return;
    menu->addChild(screen, tag, tag);
    screen->moveIn();
}

// A picture file dropped onto the desktop window is taken only while the main menu shows.
const bool kAskerOffered = (DesktopPhotoPicker::setAskerShowing([] {
                                // The comma expression registers this check during static
                                // initialisation and leaves true in the constant. The cast gives
                                // null for any other scene class and for no running scene, so both
                                // answer false.
                                return dynamic_cast<StartScene*>(eng::Director::getInstance()->getRunningScene()) != nullptr;
                            }),
                            true);
}  // namespace

eng::RefPtr<StartScene> StartScene::create() {
    eng::RefPtr<StartScene> scene(new StartScene());
    if (!scene->init()) return nullptr;
    return scene;
}

// The order matters: the sheet is loaded before the sprites that are looked up by frame name, the
// menu exists before its buttons, and the prize list is read before the periodic request starts.
bool StartScene::init() {
    // The menu's sheet (2.4 MB decoded) stays in the caches once loaded: every screen comes back
    // here, and decoding it again on each return stalled that frame. The larger sheets of the
    // screens opened from the menu still leave with them (ScreenSheet).
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("start.plist");
    if (!eng::Scene::init()) return false;
    addBackGround();
    auto menu = eng::Menu::create();
    // With the menu at the origin, the positions in kEntries are also scene coordinates, which is
    // why captions and glows, added to the scene itself, can use the same numbers.
    menu->setPosition(0, 0);
    addChild(menu, 2);
    // Set before the loop, because addButton adds every button through this pointer. It is a plain
    // pointer; the menu is held as a child of the scene.
    mainMenu = menu.get();
    for (const MenuEntry& entry : kEntries) addButton(entry.frame, entry.position, entry.id);
    if (auto tip = eng::Sprite::createWithSpriteFrameName("noticetip.png")) {
        tip->setPosition(1870, 570);
        // Hidden to agree with noticeBlinking, which starts false; setNoticeBlink changes the two
        // together.
        tip->setVisible(false);
        addChild(tip, 2);
        noticeTip = tip.get();
    }
    addBeans();
    initPrizeList();
    setPrizeCheck(true);
    return true;
}

void StartScene::addBackGround() {
    Global::addMapBg(this);
    if (auto title = eng::Sprite::createWithSpriteFrameName("title.png")) {
        title->setPosition(960, 780);
        addChild(title, 2);
    }
    if (auto body = eng::Sprite::createWithSpriteFrameName("headbody.png")) {
        body->setPosition(120, 950);
        addChild(body, 2);
    }
    // The player's own picture in a round frame; the default head until one is on the device.
    auto stencil = eng::Sprite::createWithSpriteFrameName("headbox01.png");
    // Scales the stencil to 120 units across, the size the head picture is fitted to below: a
    // frame 240 wide gets 0.5.
    if (stencil) stencil->setScale(120 / stencil->getContentSize().width);
    if (auto clip = eng::ClippingNode::create(stencil)) {
        clip->setPosition(120, 975);
        clip->setInverted(false);
        clip->setAlphaThreshold(0.1f);
        // Without a picture the clip node is still added, only empty, and the frame and its button
        // appear as usual.
        if (auto head = MySqlite::getInstance()->getMySelfHead()) {
            Global::setHeadScale(head.get(), eng::Size(120, 120));
            clip->addChild(head);
        }
        addChild(clip, 2);
    }
    auto frame = eng::Sprite::createWithSpriteFrameName("headbox.png");
    // The pressed state uses the same frame as the normal one, but needs a sprite of its own
    // because both become parts of one item.
    auto frameSelected = eng::Sprite::createWithSpriteFrameName("headbox.png");
    if (auto item = eng::MenuItemSprite::create(frame, frameSelected)) {
        item->setCallback([this](eng::Ref* sender) { changeHeadCallback(sender); });
        item->setPosition(120, 975);
        auto menu = eng::Menu::create();
        menu->setPosition(0, 0);
        menu->addChild(item);
        addChild(menu, 2);
        // The head button lives in a menu apart from mainMenu, so setMenuEnable has to switch
        // both.
        headMenu = menu.get();
    }
    if (auto name = eng::Label::createWithTTF(Global::shortName(UserInfo::getInstance()->name), kFont, 32)) {
        name->setPosition(120, 810);
        name->setColor(kGrey);
        addChild(name, 2);
    }
    if (auto version = eng::Label::createWithTTF(UserInfo::getUserInfoVersion(), kFont, 56)) {
        version->setPosition(1820, 50);
        version->setColor(kGrey);
        addChild(version, 2);
    }
}

// Builds one menu button together with its scenery: a glow behind the two play modes and the
// caption found in kEntries by id. Glow and caption are children of the scene, not of the button,
// so moving or hiding the button later would leave them behind. If the button cannot be created,
// neither is added.
void StartScene::addButton(const char* frame, eng::Vec2 position, int id) {
    auto button = MyButton::create(frame);
    if (!button) return;
    button->setPosition(position);
    button->setCallback([this, id](eng::Ref* sender) { menuCallback(sender, id); });
    button->setTag(id);
    mainMenu->addChild(button);
    const float x = position.x;
    if (id == 1 || id == 2) {
        if (auto glow = eng::Sprite::createWithSpriteFrameName("endlessbg.png")) {
            // Drawn at order 1, under the menu at order 2. Button 1 at x 780 gets its glow at
            // (780, 317); button 2 at x 1263 gets it at (1248, 321).
            glow->setPosition(id == 1 ? x : x - 15, id == 1 ? 317 : 321);
            glow->setScaleX(1.3f);
            addChild(glow, 1);
        }
    }
    for (const MenuEntry& entry : kEntries) {
        if (entry.id != id) continue;
        auto caption = eng::Label::createWithTTF(Global::readXml(entry.caption), kFont, entry.fontSize);
        if (!caption) break;
        caption->setColor(entry.white ? eng::Color3B::WHITE : kGrey);
        // Half of each height turns centres into edges, leaving a gap of 20 between button and
        // caption. For a button at y 352 with height 200 and a caption 44 high: 352 - 100 - 22 -
        // 20 = 210.
        const float y =
            position.y - button->getContentSize().height / 2 - caption->getContentSize().height / 2 - 20;
        caption->setPosition(x - 10, y);
        addChild(caption, 2);
        break;
    }
}

void StartScene::addBeans() {
    BeanRain::add(this, kBeanCount, kBeanArea, [this](eng::Sprite* bean) { changeBallPos(bean); });
}

// Hands itself on as the next callback, so each time BeanRain calls back, the bean is restarted in
// the same area. No timer of the menu is involved.
void StartScene::changeBallPos(eng::Sprite* bean) {
    BeanRain::restart(bean, kBeanArea, [this](eng::Sprite* next) { changeBallPos(next); });
}

// Ids 1 and 2 leave the menu by replacing the scene; the others add a layer over it. An id outside
// 1 to 8 only makes the click sound.
void StartScene::menuCallback(eng::Ref*, int id) {
    UiSound::click();
    UserInfo* user = UserInfo::getInstance();
    eng::Director* director = eng::Director::getInstance();
    if (id == 1) {
        // Set before the next scene is created, so the mode is already in place while that scene
        // is built. onEnter puts it back to NONE when the menu returns.
        user->playMode = UserInfo::PlayMode::ENDLESS;
        director->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::GAME));
    } else if (id == 2) {
        user->playMode = UserInfo::PlayMode::PK;
        director->replaceScene(GameScene::create());
    } else if (id == 3) {
        // The boards show themselves once their rows are asked for.
        if (auto boards = RankingListLayer::create()) addChild(boards, RankingListLayer::kTag, RankingListLayer::kTag);
    } else if (id == 4) {
        openScreen(this, ShopLayer::create(), ShopLayer::kTag);
    } else if (id == 5) {
        openScreen(this, ActivityLayer::create(), ActivityLayer::kTag);
    } else if (id == 6) {
        openScreen(this, SettingLayer::create(), SceneTags::kSettings);
    } else if (id == 7) {
        openScreen(this, WeiXinLayer::create(), SceneTags::kShareAndAbout);
    } else if (id == 8) {
        openScreen(this, HelpLayer::create(), SceneTags::kHelp);
    }
}

// Either pointer can be null: headMenu stays unset when the frame item could not be created.
void StartScene::setMenuEnable(bool enabled) {
    if (mainMenu) mainMenu->setEnabled(enabled);
    if (headMenu) headMenu->setEnabled(enabled);
}

void StartScene::initPrizeList() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    // Replaces the whole list, so calling this again refreshes it without leaving duplicates.
    prizeList = db->getAllReadPrizeInfo();
    db->closeSqlite();
}

// Answers from the copy made by initPrizeList and does not ask the database. A reward read since
// then counts only after initPrizeList runs again; an empty list gives false.
bool StartScene::isReadReward(int id) const {
    for (const auto& prize : prizeList) {
        if (prize.id == id) return true;
    }
    return false;
}

void StartScene::setNoticeBlink(bool on) {
    // Repeating the current state does nothing, so the sound plays once per switch to on and no
    // second blink is stacked on the first. Without a marker sprite the flag stays false as well.
    if (on == noticeBlinking || !noticeTip) return;
    if (on) {
        UiSound::effect("music/activity.wav");
        noticeTip->setVisible(true);
        noticeTip->runAction(eng::RepeatForever::create(eng::Blink::create(1.0f, 1)));
    } else {
        // Stopped before hiding, because a blink still running switches visibility itself and
        // could show the marker again.
        noticeTip->stopAllActions();
        noticeTip->setVisible(false);
    }
    noticeBlinking = on;
}

void StartScene::setPrizeCheck(bool running) {
    if (running) {
        // The key must match the one given to unschedule, which finds the timer by this name.
        schedule([this](float dt) { receivePrizeInfo(dt); }, kActivityRequestSeconds, "receivePrizeInfo");
    } else {
        unschedule("receivePrizeInfo");
    }
}

void StartScene::receivePrizeInfo(float) {
    // Only sends the request and reads no reply here. Without a network object this round is
    // skipped, and the timer tries again 5 seconds later.
    if (NetworkUtil* net = NetworkUtil::getInstance()) net->activityInfo();
}

// Replacing the scene takes this menu through onExit, where a changed head has its old texture
// dropped before the menu is built again.
void StartScene::loading(float) {
    eng::Director::getInstance()->replaceScene(LoadingScene::create(LoadingScene::LOAD_TYPE::START));
}

// Both menus are switched off while the picker is open. They come back through the second listener
// once the dialog has gone, or at the end of this method if it never opened.
void StartScene::changeHeadCallback(eng::Ref*) {
    UiSound::click();
    setMenuEnable(false);
    // The picker outlives this menu, so its listener finds the menu again instead of keeping it.
    bool opened = ImagePicker::getInstance()->callImagePickerWithPhotoAndCamera(
        [](const std::string& path) {
            // A picture that is too large or does not decode changes nothing; the player is told.
            const HeadImage::Refusal refusal = MySqlite::getInstance()->sendHeadDataToServer(path);
            if (refusal != HeadImage::Refusal::NONE) {
                Global::showInfo(Global::readXml(refusal == HeadImage::Refusal::TOO_LARGE ? kTooLargeText
                                                                                          : kUnreadableText));
                return;
            }
            // Set whichever scene is running, so if the menu is not showing now, the flag waits
            // for the next time a menu exits.
            UserInfo::getInstance()->headChanged = true;
            if (auto* menu = dynamic_cast<StartScene*>(eng::Director::getInstance()->getRunningScene())) {
                // The timer is scheduled on the very menu it captures, not on the picker.
                menu->scheduleOnce([menu](float dt) { menu->loading(dt); }, kHeadChangeSeconds, "loading");
            }
        },
        [] {
            // The dialog has gone: the main menu, when it is the running scene, gets its buttons back.
            if (auto* menu = dynamic_cast<StartScene*>(eng::Director::getInstance()->getRunningScene()))
                menu->setMenuEnable(true);
        });
    if (!opened) setMenuEnable(true);
}

void StartScene::onEnter() {
    eng::Scene::onEnter();
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    // Music already playing is left alone, so coming back from a screen or scene does not start
    // the track over.
    if (UserInfo::isPlayBgMusic() && !audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic("music/game.mp3", true);
        audio.setBackgroundMusicVolume(0.5f);
    }
    if (UserInfo::isPlayEffectMusic()) audio.setEffectsVolume(1.0f);
    UserInfo::getInstance()->playMode = UserInfo::PlayMode::NONE;
}

// The head path is derived from the uid, not from the picture, so a new picture can fall under the
// key of the old texture. Removing that key makes the next menu load the file again. The flag is
// cleared first, so this happens once per change.
void StartScene::onExit() {
    UserInfo* user = UserInfo::getInstance();
    if (user->headChanged) {
        user->headChanged = false;
        const std::string path = MySqlite::getHeadPath(user->uid);
        if (!path.empty()) eng::TextureCache::getInstance().removeTextureForKey(path);
    }
    eng::Scene::onExit();
}
