#pragma once
// The application object the engine drives: screen geometry, frame interval, the first scene,
// and what happens when the game goes to the background and comes back.

#include "engine/platform/Application.h"

class AppShell : public eng::Application {
public:
    // Custom events sent while going to the background (after the engine's animation stopped,
    // before the music pauses) and on coming back (after the animation started again), for
    // the parts of the game with rules of their own there (the PK room).
    static constexpr const char* kEventEnterBackground = "app_enter_background";
    static constexpr const char* kEventEnterForeground = "app_enter_foreground";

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
