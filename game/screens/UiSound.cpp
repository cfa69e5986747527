/*
 * Both calls go through EffectSound, so screens need not include it.
 */
#include "game/screens/UiSound.h"

#include "game/profile/EffectSound.h"

void UiSound::click() {
    EffectSound::play(EffectSound::kClick);
}

void UiSound::effect(const char* path) {
    EffectSound::play(path);
}
