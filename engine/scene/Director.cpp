// Director: the frame's fixed order of steps and the scene changes between frames.

#include "engine/scene/Director.h"

#include "engine/assets/TextureCache.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Backend.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()) {}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    // Inside a frame even the first scene is queued, so that it enters at the frame's scene step
    // and not in the middle of input or timers.
    if (runningScene_ || inFrame_) {
        replaceScene(scene);
        return;
    }
    RefFreeScope scope;
    hasNextScene_ = false;
    nextScene_.reset();
    // Set before entering, so onEnter already sees this scene as the running one, and a
    // replaceScene call made there is queued instead of entering a second scene on the spot.
    runningScene_ = scene;
    enterScene(scene.get());
}

void Director::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    // The same test as in runWithScene, turned round, so the two functions cannot call each other
    // endlessly.
    if (!runningScene_ && !inFrame_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
    sendCleanupToOld_ = true;
    hasNextScene_ = true;
}

void Director::pushScene(const RefPtr<Scene>& scene) {
    if (!scene) return;
    if (!runningScene_ && !hasNextScene_) {
        runWithScene(scene);
        return;
    }
    // A scene already queued goes under the new one in place of the running scene: after
    // replaceScene(B), pushScene(C) stacks B, which first enters when C is popped.
    sceneStack_.push_back(hasNextScene_ ? nextScene_ : runningScene_);
    nextScene_ = scene;
    // The old scene will come back, so it must keep what cleanup() would take away.
    sendCleanupToOld_ = false;
    hasNextScene_ = true;
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    nextScene_ = sceneStack_.back();
    sceneStack_.pop_back();
    sendCleanupToOld_ = true;
    hasNextScene_ = true;
}

void Director::enterScene(Scene* scene) {
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    // The sheets the scene loaded go to the renderer now, not in the frame that first shows them.
    TextureCache::getInstance().uploadAll();
}

void Director::applyPendingScene() {
    if (!hasNextScene_) return;
    // The request is cleared before any scene callback, so a change asked for in onExit or onEnter
    // stays queued for a later frame.
    hasNextScene_ = false;
    RefPtr<Scene> old = std::move(runningScene_);
    runningScene_ = std::move(nextScene_);
    nextScene_.reset();
    // Replacing a scene with itself neither exits nor enters it again.
    if (old && old != runningScene_) {
        if (old->isRunning()) old->onExit();
        if (sendCleanupToOld_) old->cleanup();
    }
    // old is released here; the frame's scope frees it at the end of the frame.
    if (runningScene_ && !runningScene_->isRunning()) enterScene(runningScene_.get());
}

void Director::setDesignResolutionSize(float width, float height) {
    if (width > 0 && height > 0) designSize_ = Size(width, height);
}

// ---------------------------------------------------------------- the frame

void Director::mainLoop(float dt) {
    RefFreeScope scope;  // nothing released during the frame is freed before its end
    inFrame_ = true;
    deltaTime_ = dt;
    if (backend_) backend_->pollInput(*this);
    MainThreadQueue::getInstance().drain();
    if (animating_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
        // Placed before rendering, so a scene queued by input, a timer or an action is the one
        // drawn in this frame. While animation is stopped the request simply waits.
        applyPendingScene();
        if (backend_ && backend_->shouldRender(*this)) backend_->render(*this, runningScene_.get());
    }
    if (backend_) backend_->frameEnded(*this);
    inFrame_ = false;
    ++totalFrames_;
}

void Director::shutdown() {
    RefFreeScope scope;
    hasNextScene_ = false;
    nextScene_.reset();
    if (runningScene_) {
        if (runningScene_->isRunning()) runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_.reset();
    }
    // Stacked scenes are not running, so they get cleanup() without onExit().
    for (auto& scene : sceneStack_) scene->cleanup();
    sceneStack_.clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    // Touches are cancelled while listeners are still registered, so fixed-priority claimers can
    // hear the cancel.
    eventDispatcher_->cancelAllTouches();
    eventDispatcher_->clearKeyBindings();
    eventDispatcher_->removeAllEventListeners();
    animating_ = true;
    ending_ = false;
}

}  // namespace eng
