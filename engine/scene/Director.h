#pragma once
// Runs the frame and the scenes. mainLoop(dt) is one frame:
//   1. input (Backend::pollInput -> EventDispatcher)
//   2. the main-thread queue
//   3. Scheduler: per-frame updates, then timers
//   4. ActionManager
//   5. a pending scene change (old scene exits, new one enters)
//   6. visit and draw the running scene (Backend::render, when shouldRender says so)
// then Backend::frameEnded, then nodes released during the frame are freed.
// While the animation is stopped (app in the background) only steps 1 and 2 run.

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class ActionManager;
class Backend;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;

class Director {
public:
    static Director* getInstance();

    // --- scenes
    // The first scene enters at once; later calls act like replaceScene.
    void runWithScene(const RefPtr<Scene>& scene);
    // At step 5 of this frame (or the next, if called after it): the old scene exits and is
    // released (freed at the frame's end), the new one enters.
    void replaceScene(const RefPtr<Scene>& scene);
    // The running scene exits without cleanup and waits under the new one.
    void pushScene(const RefPtr<Scene>& scene);
    // Back to the scene under the running one (no effect when there is none).
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }

    // --- the design area
    // 1920 x 1080 unless set; the window shows it stretched (exact fit).
    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }

    // --- the frame
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    // One frame of dt seconds.
    void mainLoop(float dt);
    float getDeltaTime() const { return deltaTime_; }
    // Frames completed; during a frame, that frame's 0-based index.
    unsigned getTotalFrames() const { return totalFrames_; }
    // Asks the application to quit after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Exits and releases every scene, stops everything, frees what waits (application exit).
    void shutdown();

    // --- services
    void setBackend(Backend* backend) { backend_ = backend; }
    Backend* getBackend() const { return backend_; }
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    // Set by the application that creates the cache.
    void setTextureCache(TextureCache* cache) { textureCache_ = cache; }
    TextureCache* getTextureCache() const { return textureCache_; }

private:
    Director();
    ~Director() = delete;  // lives for the whole process: nodes freed at exit may still call it
    void applyPendingScene();
    void enterScene(Scene* scene);

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
    Backend* backend_ = nullptr;
    TextureCache* textureCache_ = nullptr;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<RefPtr<Scene>> sceneStack_;  // pushed scenes under the running one
    bool sendCleanupToOld_ = true;
    bool hasNextScene_ = false;

    Size designSize_{1920.0f, 1080.0f};
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ending_ = false;
    bool inFrame_ = false;
    float deltaTime_ = 0.0f;
    unsigned totalFrames_ = 0;
};

}  // namespace eng
