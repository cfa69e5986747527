// The desktop backend's input on SDL's dummy video driver: SDL events pushed into the queue come
// out of pollInput as the engine's events.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/WindowBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

using namespace eng;

namespace {

class QuietApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(WindowBackendInput, WheelTurnsArriveAtThePointerInNotches) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        QuietApp app;
        WindowBackend backend(app);
        ASSERT_TRUE(backend.createView("wheel", app));
        std::vector<Vec2> turns;
        auto wheel = EventListenerMouse::create();
        wheel->onMouseScroll = [&turns](EventMouse* e) { turns.push_back(e->getScroll()); };
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithFixedPriority(wheel, -1);

        const struct {
            float x, y;
            Uint32 direction;
        } pushed[] = {
            {0, -2, SDL_MOUSEWHEEL_NORMAL}, {1.5f, 0, SDL_MOUSEWHEEL_NORMAL}, {0, 1, SDL_MOUSEWHEEL_FLIPPED}};
        for (const auto& p : pushed) {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.preciseX = p.x;
            e.wheel.preciseY = p.y;
            e.wheel.direction = p.direction;
            SDL_PushEvent(&e);
        }
        backend.pollInput(*Director::getInstance());
        // A flipped wheel (natural scrolling) is turned back into the engine's sense.
        EXPECT_EQ(turns, (std::vector<Vec2>{Vec2(0, -2), Vec2(1.5f, 0), Vec2(0, -1)}));
        events->removeEventListener(wheel.get());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace
