/*
 * Plays a sound effect after asking the profile's effects switch.
 */
#include "game/profile/EffectSound.h"

#include "engine/audio/AudioEngine.h"
#include "game/profile/UserInfo.h"

void EffectSound::play(const char* path) {
    if (UserInfo::isPlayEffectMusic()) eng::AudioEngine::getInstance().playEffect(path);
}
