#pragma once
// The custom events the application object sends while going to the background (after the
// engine's animation stopped, before the music pauses) and on coming back (after the animation
// started again), for the parts of the game with rules of their own there (the PK room, a
// sign-in the player left for the platform's own screen).

struct LifeCycleEvents {
    static constexpr const char* kEnterBackground = "app_enter_background";
    static constexpr const char* kEnterForeground = "app_enter_foreground";
};
