/*
 * Drives the headless backend by hand, in the place of a main loop, to check scripted input and
 * frame capture. For input, a script file is played frame by frame: beforeFrame is given the frame
 * number, pollInput delivers what is due, and listeners on the Director's shared dispatcher log
 * what arrives, while background and foreground calls land in the recording application. For
 * rendering, a capture is requested for one frame and the saved picture is read back and checked.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

class RecordingApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { seen.push_back("background"); }
    void applicationWillEnterForeground() override { seen.push_back("foreground"); }
    std::vector<std::string> seen;
};

// The options take a path, not the text, so the script is first written into the caller's
// temporary directory, which must live as long as the backend may read it.
LaunchOptions optionsWithScript(const TempDir& dir, const std::string& script) {
    LaunchOptions options;
    options.headless = true;
    options.scriptPath = dir.write("input.txt", script);
    return options;
}

}  // namespace

TEST(HeadlessBackendInput, ScriptLinesBecomeTouchesKeysAndLifeCycleCalls) {
    TempDir dir;
    RecordingApp app;
    // A script line starts with its frame number: "2 down 3 960 540" puts touch 3 down at x 960, y
    // 540 in frame 2. The unknown key name in frame 9 must leave no entry in the log.
    HeadlessBackend backend(
        optionsWithScript(dir,
                          "2 down 3 960 540\n3 move 3 970 530\n4 up 3 970 530\n5 key space down\n"
                          "6 key space up\n7 background\n8 foreground\n9 key nosuchkey down\n"
                          "9 wheel 0 -2\n9 wheel 1 0.5 100 200\n9 wheel 0 1 5\n"),
        app);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> seen;
    auto touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began " + std::to_string(t->getID()) + " " + std::to_string(int(t->getLocation().x)));
        return true;
    };
    touches->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back("moved " + std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    events->addEventListenerWithFixedPriority(touches, -1);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) {
        seen.push_back(k == KeyCode::KEY_SPACE ? "space down" : "other");
    };
    keys->onKeyReleased = [&](KeyCode k, Event*) {
        seen.push_back(k == KeyCode::KEY_SPACE ? "space up" : "other");
    };
    events->addEventListenerWithFixedPriority(keys, -1);
    auto wheel = EventListenerMouse::create();
    wheel->onMouseScroll = [&](EventMouse* e) {
        // %g drops trailing zeros, so the values print as "0.5" and "-2", just as the expected
        // lines spell them.
        char line[64];
        std::snprintf(line, sizeof line, "wheel %g %g at %g %g", e->getScroll().x, e->getScroll().y,
                      e->getLocation().x, e->getLocation().y);
        seen.push_back(line);
    };
    events->addEventListenerWithFixedPriority(wheel, -1);

    // Ten frames, 0 to 9, reach the last script lines, which are due in frame 9.
    for (long frame = 0; frame < 10; ++frame) {
        backend.beforeFrame(frame);
        backend.pollInput(*Director::getInstance());
        if (frame == 1) {
            EXPECT_TRUE(seen.empty());  // nothing before its frame
        }
    }
    // The wheel turns at the pointer (the middle until touch 0 or a wheel line puts it elsewhere);
    // a line with only an x is malformed and skipped.
    std::vector<std::string> expected = {"began 3 960",           "moved 530",
                                         "ended",                 "space down",
                                         "space up",              "wheel 0 -2 at 960 540",
                                         "wheel 1 0.5 at 100 200"};
    // Touch 3 ended at 970 530, yet the first wheel line reports 960 540, the middle of a 1920 by
    // 1080 view: a touch other than 0 does not move the pointer.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(app.seen, (std::vector<std::string>{"background", "foreground"}));
    // The listeners' lambdas refer to locals of this test, while the dispatcher belongs to the
    // Director singleton, so they must be taken out before the test returns.
    events->removeEventListener(touches.get());
    events->removeEventListener(keys.get());
    events->removeEventListener(wheel.get());
}

TEST(HeadlessBackendRender, OnlyCaptureFramesAreDrawn) {
    TempDir dir;
    RecordingApp app;
    LaunchOptions options;
    options.headless = true;
    // Asks for a picture of frame 5, which is why frame 4 below needs no rendering and frame 5
    // does.
    options.captures.push_back({5, dir.file("five.png")});
    HeadlessBackend backend(options, app);
    ASSERT_TRUE(backend.createView("snake", app));
    Director* director = Director::getInstance();
    backend.beforeFrame(4);
    EXPECT_FALSE(backend.shouldRender(*director));
    backend.beforeFrame(5);
    EXPECT_TRUE(backend.shouldRender(*director));

    // A capture shows the scene even when the frame was not drawn (animation stopped).
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director->runWithScene(scene);
    backend.afterFrame(*director, 5);
    auto picture = Texture2D::createWithImageData(
        FileUtils::getInstance().getDataFromFile(dir.file("five.png")), "five");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getPixelsWide(), 1920);
    EXPECT_EQ(picture->getPixelsHigh(), 1080);
    // The middle pixel. Opaque red has the same value, 0xff0000ff, whether the word is read as
    // RGBA or as ABGR.
    EXPECT_EQ(picture->getPixel(960, 540), 0xff0000ffu);
}
