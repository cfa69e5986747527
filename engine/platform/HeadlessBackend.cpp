/*
 * Plays the game without a window: input comes from a script, drawing goes to a surface in memory,
 * and chosen frames are written out as PNG pictures or JSON scene dumps. In each frame pollInput()
 * feeds in the script's events and then the network replies that are due, render() draws only if a
 * capture wants the frame, and afterFrame() writes the files and moves the game clock on by a
 * fixed step. Game time therefore does not depend on how fast the machine runs.
 */
#include "engine/platform/HeadlessBackend.h"

#include <SDL.h>

#include <thread>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/KeyCode.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/SceneDump.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {

HeadlessBackend::HeadlessBackend(const LaunchOptions& options, Application& app)
    : options_(options), app_(app) {
    if (!options_.scriptPath.empty()) script_ = InputScript::load(options_.scriptPath);
    // Several captures of one frame collapse into one entry here, which is all shouldRender()
    // needs; afterFrame() walks the full list and writes each file.
    for (const auto& c : options_.captures) captureFrames_.insert(c.frame);
    for (const auto* list : {&options_.captures, &options_.dumps}) {
        for (const auto& ff : *list) {
            // Frames count from 0, so with --frames 10 the last is 9 and a capture at 10 is
            // reported. This only warns; the run still starts.
            if (options_.frames >= 0 && ff.frame >= options_.frames) {
                log("headless: %s at frame %ld is never written: the run stops after %ld frames",
                    ff.path.c_str(), ff.frame, options_.frames);
            }
        }
    }
}

HeadlessBackend::~HeadlessBackend() {
    renderer_.reset();  // its textures go before the SDL renderer
}

bool HeadlessBackend::createView(const std::string&, Application&) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
    // The software renderer draws straight into surface_, whose pixels capture() later reads. If
    // the surface could not be made, the renderer is not tried, so the one test below covers both
    // failures.
    if (surface_) sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!sdlRenderer_) {
        log("headless: cannot make the offscreen renderer: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_.get(), kWidth, kHeight);
    renderer_->makeCurrent();
    return true;
}

// afterFrame() sets framesDone_ to the frame's number plus one: with --frames 10 this turns true
// once frame 9 is done. A negative limit never ends the run.
bool HeadlessBackend::shouldQuit() const {
    return options_.frames >= 0 && framesDone_ >= options_.frames;
}

void HeadlessBackend::showMessageBox(const std::string& message, const std::string& title) {
    log("messageBox: [%s] %s", title.c_str(), message.c_str());
}

void HeadlessBackend::pollInput(Director& director) {
    EventDispatcher* events = director.getEventDispatcher();
    using Kind = InputScript::Event::Kind;
    for (const InputScript::Event& e : script_.takeEventsForFrame(frame_)) {
        switch (e.kind) {
            case Kind::TOUCH_DOWN:
            case Kind::TOUCH_MOVE:
            case Kind::TOUCH_UP:
                // Touch 0 is the mouse: the wheel turns where it last was.
                if (e.touchId == 0) pointer_ = Vec2(e.x, e.y);
                if (e.kind == Kind::TOUCH_DOWN) events->handleTouchBegan(e.touchId, Vec2(e.x, e.y));
                if (e.kind == Kind::TOUCH_MOVE) events->handleTouchMoved(e.touchId, Vec2(e.x, e.y));
                if (e.kind == Kind::TOUCH_UP) events->handleTouchEnded(e.touchId, Vec2(e.x, e.y));
                break;
            case Kind::WHEEL:
                // A wheel event without a point of its own turns at the remembered pointer: after
                // touch 0 moved to (100, 200), it scrolls whatever lies there.
                if (e.hasPoint) pointer_ = Vec2(e.x, e.y);
                events->handleMouseWheel(pointer_, Vec2(e.dx, e.dy));
                break;
            case Kind::KEY_DOWN:
            case Kind::KEY_UP: {
                KeyCode key = keyCodeFromName(e.keyName);
                // A misspelt key name costs just this event; the rest of the script still plays.
                if (key == KeyCode::KEY_NONE) {
                    log("script: frame %ld: unknown key '%s'", e.frame, e.keyName.c_str());
                } else if (e.kind == Kind::KEY_DOWN) {
                    events->handleKeyPressed(key);
                } else {
                    events->handleKeyReleased(key);
                }
                break;
            }
            case Kind::BACKGROUND:
                // Goes through the application, so a script that repeats the line triggers the
                // game's hook only once.
                app_.enterBackground();
                break;
            case Kind::FOREGROUND:
                app_.enterForeground();
                break;
            case Kind::DROP:
                events->handleFileDropped(e.path);
                break;
        }
    }
    // Before the queue is drained this frame: the replies due now are waited for and queued.
    HttpClient::getInstance()->deliverDue();
}

// Drawing in software is slow, so frames nobody captures are skipped. Dumps do not count here, as
// they read the scene and not the pixels.
bool HeadlessBackend::shouldRender(Director&) {
    return captureFrames_.count(frame_) != 0;
}

void HeadlessBackend::render(Director& director, Scene* scene) {
    if (!renderer_) return;
    renderer_->setDesignSize(director.getWinSize());
    renderer_->clear(Color4B::BLACK);
    // With no running scene the picture is plain black.
    if (scene) scene->visit(*renderer_, Transform::IDENTITY);
    // SDL may hold draw commands back in a batch. The capture reads the surface's memory directly,
    // so without this flush it could miss some or all of the frame.
    SDL_RenderFlush(sdlRenderer_.get());
    renderedFrame_ = frame_;
}

void HeadlessBackend::afterFrame(Director& director, long frame) {
    for (const auto& c : options_.captures) {
        if (c.frame != frame) continue;
        // The Director skips drawing while its animation is stopped; a capture still shows the
        // scene as it stands.
        if (renderedFrame_ != frame) render(director, director.getRunningScene());
        capture(c.path);
    }
    for (const auto& d : options_.dumps) {
        if (d.frame != frame) continue;
        std::string json = SceneDump::toJson(frame, director.getRunningScene(), app_.getGameStateDumper());
        if (!FileUtils::getInstance().writeStringToFile(json, d.path)) {
            log("headless: cannot write the dump %s", d.path.c_str());
        }
    }
    // Advanced only after the files are written, so a dump still sees the clock at this frame's
    // own time.
    Clock::advance(kStepSeconds);
    framesDone_ = frame + 1;
    if (options_.fps > 0) {
        // Paced runs keep step with other programs in real time (several games in one PK room);
        // the frames themselves stay exactly 1/60 s apart in game time.
        auto now = std::chrono::steady_clock::now();
        // Each due time is counted from this one start, not from the previous frame, so
        // oversleeping does not add up: at --fps 60, frame 59 is due one second after the start. A
        // late frame does not sleep, and those after it run without waiting until they have caught
        // up.
        if (frame == 0) paceStart_ = now;
        auto due = paceStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(static_cast<double>(frame + 1) / options_.fps));
        if (due > now) std::this_thread::sleep_until(due);
    }
}

void HeadlessBackend::capture(const std::string& path) {
    // Without a view there is no surface, and the test stops before touching its pixels. The pitch
    // is passed along because a row in memory may be longer than its visible pixels.
    if (!surface_ || !PngWriter::write(path, static_cast<const uint8_t*>(surface_->pixels), surface_->w,
                                       surface_->h, surface_->pitch)) {
        log("headless: cannot write the capture %s", path.c_str());
    }
}

}  // namespace eng
