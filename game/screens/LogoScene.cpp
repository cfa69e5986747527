// The boot screen: database copy, its pictures, sound and sprite-sheet preloading one step per frame, the dot
// row, and the hand-over to the login screen two seconds after the sheet texture arrived.

#include "game/screens/LogoScene.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "game/common/Global.h"
#include "game/profile/MySqlite.h"
#include "game/screens/LoginScene.h"

namespace {

constexpr int kBootSheets = 4;  // game, login and start pictures, and the menu's default head
constexpr int kPictureCount = 4;  // added one a frame by addNextPicture

const char* const kEffects[] = {"music/button.wav", "music/gold.wav", "music/activity.wav", "music/beat.mp3",
                                "music/dead.mp3"};
constexpr int kEffectCount = 5;
constexpr float kDotSeconds = 0.3f;
constexpr float kLoginDelaySeconds = 2.0f;
const eng::Color3B kGrey(150, 150, 150);

}  // namespace

eng::RefPtr<LogoScene> LogoScene::create() {
    eng::RefPtr<LogoScene> scene(new LogoScene());
    if (!scene->init()) return nullptr;
    return scene;
}

LogoScene::~LogoScene() {
    eng::TextureCache::getInstance().removeTextureForKey("loading/healthtip.png");
}

bool LogoScene::init() {
    if (!eng::Scene::init()) return false;
    // The first frame shows the ground alone (a small sheet), so the screen is up at once; the
    // pictures from the ui sheet follow one a frame once the sheet is decoded off the main thread.
    Global::addMapBg(this);
    eng::RefPtr<LogoScene> self(this);
    eng::TextureCache::getInstance().addImageAsync("ui.png", [self](eng::Texture2D* texture) {
        if (texture) eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui.plist");
        self->uiSheetReady = true;
    });
    schedule([this](float dt) { pointUpdate(dt); }, kDotSeconds, "pointUpdate");
    MySqlite::getInstance()->prepareDatabase();
    scheduleUpdate();

    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [](eng::KeyCode key, eng::Event*) {
        if (key == eng::KeyCode::KEY_BACK || key == eng::KeyCode::KEY_BACKSPACE)
            eng::Director::getInstance()->end();
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// In the order they are drawn: the snake, the caption, the bar and the health tip on it.
void LogoScene::addNextPicture() {
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    switch (pictureStep++) {
    case 0:
        if (auto snake = eng::Sprite::createWithSpriteFrameName("snake01.png")) {
            snake->setPosition(win.width / 2, win.height / 2 + 130);
            addChild(snake);
        }
        break;
    case 1:
        if (auto caption = eng::Label::createWithTTF(Global::readXml(28), "fonts/SIMHEI.TTF", 50)) {
            caption->setColor(kGrey);
            caption->setPosition(win.width / 2 - caption->getContentSize().width / 2 + 150, 390);
            addChild(caption);
        }
        break;
    case 2:
        if (auto bar = eng::NineSliceSprite::createWithSpriteFrameName("box03.png")) {
            bar->setContentSize(eng::Size(win.width, 70));
            bar->setPosition(win.width / 2, 35);
            addChild(bar);
        }
        break;
    case 3:
        if (auto tip = eng::Sprite::create("loading/healthtip.png")) {
            tip->setPosition(win.width / 2, 35);
            addChild(tip);
        }
        break;
    default:
        break;
    }
}

void LogoScene::update(float) {
    if (uiSheetReady && pictureStep < kPictureCount) addNextPicture();
    // The first frame only shows the screen. The second opens the sound device with the first
    // effect and loads the next one too, so every later step keeps its frame.
    const int frame = updateCount++;
    if (frame == 0) return;
    if (effectIndex < kEffectCount) {
        const int upTo = frame == 1 ? 2 : effectIndex + 1;
        for (; effectIndex < upTo; ++effectIndex)
            eng::AudioEngine::getInstance().preloadEffect(kEffects[effectIndex]);
    } else if (loadStep == 0) {
        eng::AudioEngine::getInstance().preloadBackgroundMusic("music/game.mp3");
        eng::AudioEngine::getInstance().preloadEffect("music/eat.wav");
        loadStep = 1;
    } else if (loadStep == 1) {
        loadingRes();
        loadStep = 2;
    }
    if (loadedTextures == kBootSheets && pictureStep == kPictureCount) {
        unscheduleUpdate();
        scheduleOnce([this](float dt) { startLogin(dt); }, kLoginDelaySeconds, "startLogin");
    }
}

void LogoScene::loadingRes() {
    eng::RefPtr<LogoScene> self(this);
    eng::TextureCache::getInstance().addImageAsync(
        "game.png", [self](eng::Texture2D* texture) { self->loadTexture(texture, "game"); });
    // The first screens' sheets (and the menu's default head) load and go to the renderer here
    // too, so those screens open at once; their scenes read the frames when they start.
    for (const char* sheet : {"login.png", "start.png", MySqlite::kDefaultHead}) {
        eng::TextureCache::getInstance().addImageAsync(sheet, [self](eng::Texture2D*) { ++self->loadedTextures; });
    }
}

void LogoScene::loadTexture(eng::Texture2D* texture, const std::string& name) {
    if (texture) eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(name + ".plist");
    ++loadedTextures;
}

void LogoScene::startLogin(float) {
    eng::Director::getInstance()->replaceScene(LoginScene::create());
}

void LogoScene::pointUpdate(float) {
    dots.show(this, dotCounter % 5);
    ++dotCounter;
}
