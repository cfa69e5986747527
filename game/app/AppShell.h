#pragma once
// The application object the engine drives: screen geometry, frame interval, the first scene,
// and what happens when the game goes to the background and comes back.

#include "engine/platform/Application.h"
#include "game/common/LifeCycleEvents.h"

class AppShell : public eng::Application {
public:
    // The custom events sent on the way to the background and back.
    static constexpr const char* kEventEnterBackground = LifeCycleEvents::kEnterBackground;
    static constexpr const char* kEventEnterForeground = LifeCycleEvents::kEnterForeground;

    AppShell();

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Saves the records a battle that just ended left for the next frames.
    void applicationWillTerminate() override;

    // The notice that the player was taken out of the PK room (tip 8 at tag 1000), never stacked
    // on a tip already up.
    static void shotOffRoom();
};
