#pragma once
// The sounds of the front-end screens, each played only when the player has effects switched on.

class UiSound {
public:
    // "music/button.wav": every button plays it first.
    static void click();
    static void effect(const char* path);
};
