#pragma once
// The application object the engine drives: screen geometry, frame interval, the first scene,
// and what happens when the game goes to the background and comes back.

#include "engine/platform/Application.h"

class AppShell : public eng::Application {
public:
    AppShell();

    void initSurfaceAttributes() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
