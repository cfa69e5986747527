#pragma once
// The battle's sounds, each played only when the player has effects switched on: a beat when
// the player kills a snake, a fall when the player dies, and a soft pop for each bean eaten,
// at most one pop per kEatGapSeconds so a trail of beans does not rattle.

class BattleSound {
public:
    static constexpr const char* kKill = "music/beat.mp3";
    static constexpr const char* kDeath = "music/dead.mp3";
    static constexpr const char* kEat = "music/eat.wav";
    static constexpr double kEatGapSeconds = 0.15;

    static void kill();
    static void death();
    // Counts time in the director's frames, so a fixed frame clock gives the same pops.
    static void eat();
};
