#pragma once
// The game's sound effects, each played only when the player has effects switched on (a profile
// setting). The screens' button sound and the battle's sounds go through here.

class EffectSound {
public:
    static constexpr const char* kClick = "music/button.wav";  // every button plays it first
    static void play(const char* path);
};
