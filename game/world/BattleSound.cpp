#include "game/world/BattleSound.h"

#include "engine/scene/Director.h"
#include "game/profile/EffectSound.h"

namespace {
double lastEatAt = -1.0;  // battle seconds of the last pop heard; below 0 before the first
}

void BattleSound::kill() {
    EffectSound::play(kKill);
}

void BattleSound::death() {
    EffectSound::play(kDeath);
}

void BattleSound::eat() {
    const auto* director = eng::Director::getInstance();
    const double now = director->getTotalFrames() * director->getAnimationInterval();
    // A clock behind the last pop (a director started afresh) never silences this one.
    if (lastEatAt >= 0.0 && now >= lastEatAt && now - lastEatAt < kEatGapSeconds - 1e-9) return;
    lastEatAt = now;
    EffectSound::play(kEat);
}
