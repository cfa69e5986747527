#include "game/app/AppShell.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/bridge/DesktopPhotoPicker.h"
#include "game/common/Global.h"
#include "game/common/SceneTags.h"
#include "game/profile/RecordSaver.h"
#include "game/profile/UserInfo.h"
#include "game/screens/FrontHooks.h"
#include "game/screens/LogoScene.h"
#include "game/world/BattleQuickStart.h"
#include "game/world/GameLayer.h"

namespace {
constexpr float kDesignWidth = 1920.0f;        // design pixels
constexpr float kDesignHeight = 1080.0f;       // design pixels
constexpr double kFrameInterval = 1.0 / 60.0;  // seconds
}  // namespace

AppShell::AppShell() {
    eng::log("main: AppShell created");
}

void AppShell::initSurfaceAttributes() {
    eng::Application::SurfaceAttributes attributes;
    attributes.red = 8;
    attributes.green = 8;
    attributes.blue = 8;
    attributes.alpha = 8;
    attributes.depth = 24;
    attributes.stencil = 8;
    setSurfaceAttributes(attributes);
}

bool AppShell::applicationDidFinishLaunching() {
    if (!hasView()) createView("snake");
    eng::Director* director = eng::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    // Exact fit: the window stretches the design area in both directions, no borders.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    eng::RefPtr<eng::Scene> first;
    // `--start battle` / `--start pk`: straight into a battle as the visitor (testing and quick play).
    const std::string start = getOption("--start");
    if (start == "battle") first = BattleQuickStart::createEndlessBattle();
    if (start == "pk") first = BattleQuickStart::createPkBattle();
    FrontHooks::install();                    // result panel, account mirror, the way to the menu
    // A desktop answers the photo button with a dropped file or the file chooser (a window only).
    DesktopPhotoPicker::getInstance().install(!isHeadless());
    if (!first) first = LogoScene::create();  // the whole flow: boot, login, menu
    if (first) director->runWithScene(first);
    return true;
}

void AppShell::applicationDidEnterBackground() {
    eng::Director* director = eng::Director::getInstance();
    director->stopAnimation();
    // A phone in the background cannot keep its place in a PK room: the player leaves it.
    if (UserInfo::getInstance()->playMode == UserInfo::PlayMode::PK) {
        GameLayer* world = GameLayer::current();
        if (world && world->leaveRoom()) shotOffRoom();
    }
    director->getEventDispatcher()->dispatchCustomEvent(kEventEnterBackground);
    eng::AudioEngine::getInstance().pauseBackgroundMusic();
    // A phone may end a game in the background without a word: the records go out now.
    RecordSaver::getInstance().flush();
}

void AppShell::applicationWillTerminate() {
    RecordSaver::getInstance().flush();
}

void AppShell::shotOffRoom() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(SceneTags::kTip)) return;
    Global::getTip(TipKind::TAKEN_OUT_OF_ROOM);
}

void AppShell::applicationWillEnterForeground() {
    eng::Director* director = eng::Director::getInstance();
    director->startAnimation();
    director->getEventDispatcher()->dispatchCustomEvent(kEventEnterForeground);
    if (UserInfo::isPlayBgMusic()) eng::AudioEngine::getInstance().resumeBackgroundMusic();
}
