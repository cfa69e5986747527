#include "game/screens/UiSound.h"

#include "engine/audio/AudioEngine.h"
#include "game/profile/UserInfo.h"

void UiSound::click() {
    effect("music/button.wav");
}

void UiSound::effect(const char* path) {
    if (UserInfo::isPlayEffectMusic()) eng::AudioEngine::getInstance().playEffect(path);
}
