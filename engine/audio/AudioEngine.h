#pragma once
// Background music and sound effects over SDL_mixer. Without a sound device (CI, headless runs
// on SDL's dummy driver, or a device that fails to open) every call still keeps the logical state
// (playing, paused, volumes) but makes no sound; that is logged once.

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

class AudioEngine {
public:
    // Main thread only.
    static AudioEngine& getInstance();

    // Files are looked up through FileUtils' search paths.
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();   // only while playing
    void resumeBackgroundMusic();  // only while paused
    // True while music plays; false when stopped, paused, or a single play has finished.
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const { return music_ == MusicState::Paused; }
    bool isBackgroundMusicLooping() const { return musicLoop_; }
    // 0 (silent) to 1 (full); values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    void preloadEffect(const std::string& file);
    // An id for stopEffect, or -1 when the effect cannot be played.
    int playEffect(const std::string& file, bool loop = false);
    // How often playEffect was asked for this file since start, heard or not (a silent device
    // counts too), so tests and headless runs can tell which events sounded.
    int getEffectPlayCount(const std::string& file) const;
    void stopEffect(int id);
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Whether sound really comes out (opens the device on first use).
    bool hasDevice();
    // Lets SDL's disk driver (samples written to SDL_DISKAUDIOFILE) count as a device, so tests
    // can run the real mixer without a sound card. Takes effect at the next device opening.
    void setDiskDriverAllowed(bool allowed) { diskDriverAllowed_ = allowed; }
    // Closes the device and frees every sound; the next call opens it again.
    void end();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    enum class MusicState { Stopped, Playing, Paused };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };

    AudioEngine() = default;
    ~AudioEngine();
    bool openDevice();
    _Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadEffect(const std::string& file);

    enum class Device { Unknown, Open, None };
    Device device_ = Device::Unknown;
    MusicState music_ = MusicState::Stopped;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool diskDriverAllowed_ = false;
    int nextSilentId_ = 0;  // effect ids handed out without a device
    std::string musicFile_;
    std::unique_ptr<_Mix_Music, MusicDeleter> musicData_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> effects_;
    std::map<std::string, int> effectPlays_;
};

}  // namespace eng
