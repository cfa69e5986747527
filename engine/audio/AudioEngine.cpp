// AudioEngine: device opening (or the silent fallback), music state, effect cache.

#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr int kFrequencyHz = 44100;
// At 44100 Hz one buffer of 2048 lasts about 46 ms.
constexpr int kChunkSamples = 2048;
constexpr int kMixChannels = 16;  // effects that may sound at once

// Scales 0..1 to SDL_mixer's 0..128 and rounds to the nearest step: 0.5 gives 64, 0.3 gives 38.
// The rounding suits non-negative input only; both volume setters clamp first.
int mixerVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

void AudioEngine::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void AudioEngine::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() {
    end();
}

bool AudioEngine::hasDevice() {
    return openDevice();
}

// Tries the device once and remembers the outcome in device_, so a failure is logged once and not
// retried until end() puts the state back to Unknown.
bool AudioEngine::openDevice() {
    if (device_ != Device::Unknown) return device_ == Device::Open;
    // Recorded as failed up front, so each early return below leaves the right state; only the
    // last step turns it into Open.
    device_ = Device::None;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no sound device (%s); music and effects stay silent", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy and disk drivers "open" fine but nobody hears them.
    bool deaf = !driver || std::strcmp(driver, "dummy") == 0 ||
                (std::strcmp(driver, "disk") == 0 && !diskDriverAllowed_);
    if (deaf) {
        log("audio: no sound device (driver %s); music and effects stay silent", driver ? driver : "none");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequencyHz, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
        log("audio: no sound device (%s); music and effects stay silent", Mix_GetError());
        // Each failure undoes the steps that had succeeded, in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    // Volumes set while no device was open were only stored, so they are applied here; channel -1
    // means every channel.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    device_ = Device::Open;
    return true;
}

void AudioEngine::end() {
    bool wasOpen = device_ == Device::Open;
    if (wasOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // The deleters call into SDL_mixer, so music and chunks are freed after playback halts but
    // before the mixer closes. Volumes and play counts survive.
    musicData_.reset();
    effects_.clear();
    music_ = MusicState::Stopped;
    musicFile_.clear();
    if (wasOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device_ = Device::Unknown;
}

// ---- music

_Mix_Music* AudioEngine::loadMusic(const std::string& file) {
    // The name alone is not enough: playing without a device sets musicFile_ while musicData_
    // stays empty.
    if (musicData_ && musicFile_ == file) return musicData_.get();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    Mix_Music* music = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!music) {
        log("audio: cannot load music %s: %s", file.c_str(),
            path.empty() ? "file not found" : Mix_GetError());
        return nullptr;
    }
    if (Mix_PlayingMusic()) Mix_HaltMusic();  // the old music must not be freed while it plays
    musicData_.reset(music);
    musicFile_ = file;
    return music;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    if (openDevice()) loadMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (openDevice()) {
        Mix_Music* music = loadMusic(file);
        // Music counts plays, so 1 means once and -1 means forever; Mix_PlayChannel counts
        // repeats, so there once is 0.
        if (!music || Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
            if (music) log("audio: cannot play music %s: %s", file.c_str(), Mix_GetError());
            music_ = MusicState::Stopped;
            return;
        }
    } else {
        // With no device the file is not looked up; the state simply moves on as if the music had
        // started.
        musicFile_ = file;
    }
    music_ = MusicState::Playing;
    musicLoop_ = loop;
}

void AudioEngine::stopBackgroundMusic() {
    if (music_ == MusicState::Stopped) return;
    if (device_ == Device::Open) Mix_HaltMusic();
    music_ = MusicState::Stopped;
}

void AudioEngine::pauseBackgroundMusic() {
    // Asks the mixer as well as music_, so a single play that has already ended cannot become
    // Paused.
    if (!isBackgroundMusicPlaying()) return;
    if (device_ == Device::Open) Mix_PauseMusic();
    music_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (music_ != MusicState::Paused) return;
    if (device_ == Device::Open) Mix_ResumeMusic();
    music_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (music_ != MusicState::Playing) return false;
    // A single (not looping) play ends by itself.
    return device_ != Device::Open || Mix_PlayingMusic() != 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_ == Device::Open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// ---- effects

Mix_Chunk* AudioEngine::loadEffect(const std::string& file) {
    // Keyed by the name as given, not by the resolved path, so unloadEffect must use the same
    // spelling.
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second.get();
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    // A failure is not cached; the next request searches and logs again.
    if (!chunk) {
        log("audio: cannot load effect %s: %s", file.c_str(),
            path.empty() ? "file not found" : Mix_GetError());
        return nullptr;
    }
    effects_[file].reset(chunk);
    return chunk;
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (openDevice()) loadEffect(file);
}

int AudioEngine::playEffect(const std::string& file, bool loop) {
    // Counted before anything can fail, so two requests for a missing file still count as 2.
    ++effectPlays_[file];
    // Silent ids run 0, 1, 2 and so on; stopEffect ignores them while no device is open.
    if (!openDevice()) return nextSilentId_++;
    Mix_Chunk* chunk = loadEffect(file);
    if (!chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: this one is simply not heard
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // The id is the mixer channel, which a later effect may reuse once this one ends.
    return channel;
}

int AudioEngine::getEffectPlayCount(const std::string& file) const {
    auto it = effectPlays_.find(file);
    return it == effectPlays_.end() ? 0 : it->second;
}

void AudioEngine::stopEffect(int id) {
    // The check on id matters because playEffect returns -1 on failure, and Mix_HaltChannel(-1)
    // would stop every effect.
    if (device_ == Device::Open && id >= 0) Mix_HaltChannel(id);
}

void AudioEngine::stopAllEffects() {
    if (device_ == Device::Open) Mix_HaltChannel(-1);
}

void AudioEngine::unloadEffect(const std::string& file) {
    auto it = effects_.find(file);
    if (it == effects_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int c = 0; device_ == Device::Open && c < kMixChannels; ++c) {
        // Several channels may share one chunk, so the loop goes on after a match.
        if (Mix_GetChunk(c) == it->second.get()) Mix_HaltChannel(c);
    }
    effects_.erase(it);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_ == Device::Open) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace eng
