/*
 * Runs the game in an SDL window: it creates the window and renderer, turns SDL events into
 * touches, keys, wheel turns and file drops for the Director's EventDispatcher, and draws the
 * scene. createView() has to succeed before render() is called, as it makes the renderer used
 * there. Positions leave here in design units with the origin at the bottom left, whatever the
 * window's size. Mouse and fingers share one touch interface, with id 0 for the mouse and ids from
 * 1 for fingers.
 */
#include "engine/platform/WindowBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextInput.h"

namespace eng {
namespace {

constexpr float kMaxFrameDelta = 0.25f;  // seconds; longer stalls (a dragged window) are cut

KeyCode keyFromSdl(SDL_Keycode key) {
    // SDL's letter codes are consecutive, so the offset carries over: SDLK_c is 2 past SDLK_a and
    // gives KEY_A + 2. This needs KeyCode's letters, and the digits below, to stay consecutive
    // too.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_ESCAPE:
        // Escape on a keyboard and the back button of an Android phone give the game the same key.
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_MENU:
            return KeyCode::KEY_MENU;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_TAB:
            return KeyCode::KEY_TAB;
        case SDLK_BACKSPACE:
            return KeyCode::KEY_BACKSPACE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::KEY_CTRL;
        case SDLK_LALT:
        case SDLK_RALT:
            return KeyCode::KEY_ALT;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        // pollInput() drops KEY_NONE, so a key missing from this table does not reach the game.
        default:
            return KeyCode::KEY_NONE;
    }
}

}  // namespace

WindowBackend::WindowBackend(Application& app) : app_(app) {
    // Typed characters come from SDL_TEXTINPUT events, which pollInput() forwards to this same
    // instance.
    TextInput::getInstance().setPlatformTextEvents(true);
}

WindowBackend::~WindowBackend() {
    renderer_.reset();  // its textures go before the SDL renderer
    sdlRenderer_.reset();
    // The window goes last because the SDL renderer draws into it.
    window_.reset();
}

bool WindowBackend::createView(const std::string& title, Application& app) {
    const Application::SurfaceAttributes& a = app.getSurfaceAttributes();
    // SDL wants the GL attributes set before the window is created; later changes would not affect
    // it.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kDefaultWidth, kDefaultHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        log("window: cannot open a window: %s", SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it is set before the renderer can make
    // one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Index -1 takes the first driver that supports the flags asked for.
    sdlRenderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!sdlRenderer_) {
        log("window: no GPU renderer (%s); drawing in software", SDL_GetError());
        // The software picture goes to the window as it is: on X11, SDL would otherwise send
        // each frame through GL, which costs more than the drawing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // No vsync is requested here, so on this path the pacer alone spaces the frames.
        sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdlRenderer_) {
        log("window: cannot make a renderer: %s", SDL_GetError());
        return false;
    }
    int w = 0, h = 0;
    // The size in pixels, which on a high-DPI display exceeds the window's: a 1280 x 720 window at
    // double density gives 2560 x 1440.
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_.get(), w, h);
    renderer_->makeCurrent();
    pacer_.start();
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);  // files dropped onto the window (a head picture)
    return true;
}

// Testing sdlRenderer_ also covers renderer_, since createView() makes the second right after the
// first. If SDL cannot tell the size, the old one stays.
void WindowBackend::updateOutputSize() {
    int w = 0, h = 0;
    if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h) == 0)
        renderer_->setOutputSize(w, h);
}

// After a stall of 2 s the game advances by 0.25 s, so it slows down for a moment and does not
// leap ahead.
float WindowBackend::nextFrameDelta(double animationInterval) {
    // Vsync usually paces us; on faster displays (or without vsync) the pacer waits out the interval.
    return std::min(static_cast<float>(pacer_.waitForNextFrame(animationInterval)), kMaxFrameDelta);
}

void WindowBackend::showMessageBox(const std::string& message, const std::string& title) {
    // When the box cannot be shown, its text still reaches the log.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_.get()) !=
        0) {
        log("messageBox: [%s] %s", title.c_str(), message.c_str());
    }
}

// Mouse positions come in window units, not pixels, so they are scaled by the window size and y is
// flipped. In a 1280 x 720 window with a 1920 x 1080 design, (320, 180) becomes (480, 810). The
// lower bound of 1 prevents a division by zero.
Vec2 WindowBackend::windowToDesign(float x, float y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.get(), &w, &h);
    Size design = renderer_->getDesignSize();
    return Vec2(x * design.width / std::max(w, 1), (1.0f - y / std::max(h, 1)) * design.height);
}

// Maps SDL's finger id to a small touch id. With create false an unknown finger gives -1, so a
// motion or release without a recorded press is ignored.
int WindowBackend::touchIdForFinger(long long fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Smallest free id from 1 (0 is the mouse), so ids stay small like a phone's.
    int id = 1;
    // With ids 1 and 3 in use, 1 is taken and 2 is free; the break leaves before the increment, so
    // id stays 2.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

void WindowBackend::pollInput(Director& director) {
    EventDispatcher* events = director.getEventDispatcher();
    Size design = renderer_ ? renderer_->getDesignSize() : Size(1920, 1080);
    SDL_Event e;
    // Empties the whole queue each time, so input does not pile up over frames.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Sets a flag only; events still in the queue are handled as usual.
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateOutputSize();
                // Desktop windows report minimising and restoring, while phones send the SDL_APP
                // events below; both lead to the same calls.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) app_.enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) app_.enterForeground();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                app_.enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app_.enterForeground();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touch screens also send synthetic mouse events; the finger events carry them.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // Set for the left button alone, so that motion counts as a touch only while it is
                // held.
                mouseDown_ = true;
                events->handleTouchBegan(
                    0, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                events->handleTouchMoved(
                    0, windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a recorded press is dropped, so the game gets no touch end
                // without its beginning.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                mouseDown_ = false;
                events->handleTouchEnded(
                    0, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // With reversed scrolling SDL reports negated amounts: -1 becomes +1 here, so a
                // positive y means away from the player in both modes.
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);  // the wheel turns under the pointer
                events->handleMouseWheel(windowToDesign(static_cast<float>(x), static_cast<float>(y)),
                                         Vec2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Touchpads report fingers too; only a touch screen's fingers are touches.
                if (SDL_GetTouchDeviceType(e.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;
                // Finger positions are fractions from 0 to 1, so no window size is needed: (0.25,
                // 0.25) in a 1920 x 1080 design is (480, 810).
                Vec2 at(e.tfinger.x * design.width, (1.0f - e.tfinger.y) * design.height);
                int id =
                    touchIdForFinger(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) events->handleTouchBegan(id, at);
                if (e.type == SDL_FINGERMOTION) events->handleTouchMoved(id, at);
                if (e.type == SDL_FINGERUP) {
                    events->handleTouchEnded(id, at);
                    // Erased after the touch has ended, which frees the id for the next finger.
                    fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Holding a key makes the system repeat it; the game sees one press and one
                // release.
                if (e.key.repeat) break;
                KeyCode key = keyFromSdl(e.key.keysym.sym);
                if (key == KeyCode::KEY_NONE) break;
                if (e.type == SDL_KEYDOWN) {
                    events->handleKeyPressed(key);
                } else {
                    events->handleKeyReleased(key);
                }
                break;
            }
            case SDL_DROPFILE:
                if (e.drop.file != nullptr) {
                    // SDL hands over the string and it is freed right after this call, so the
                    // pointer must not be kept.
                    events->handleFileDropped(e.drop.file);
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_TEXTINPUT:
                // Composed text (input methods included) for the edit box being edited.
                TextInput::getInstance().insertText(e.text.text);
                break;
            default:
                break;
        }
    }
}

// The design size is set before drawing, so a changed window size of the Director applies in this
// frame, and pollInput() then converts positions with the same size. Without a scene the frame is
// plain black.
void WindowBackend::render(Director& director, Scene* scene) {
    renderer_->setDesignSize(director.getWinSize());
    renderer_->clear(Color4B::BLACK);
    if (scene) scene->visit(*renderer_, Transform::IDENTITY);
    renderer_->present();
}

}  // namespace eng
