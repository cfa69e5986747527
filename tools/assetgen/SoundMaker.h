// Synthesised sounds: short effects (button, gold, activity, beat, dead) and the looping
// background music, written as 16-bit WAV and, where the game asks for MP3, encoded with lame.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

class SoundMaker {
public:
    static constexpr int kRate = 44100;  // samples per second

    // Writes dir/button.wav, gold.wav, activity.wav, eat.wav, beat.mp3, dead.mp3 and game.mp3.
    static bool writeAll(const std::string& dir, std::string* error);

    // Interleaved samples in [-1, 1]; channels 1 or 2.
    static std::vector<float> button();
    static std::vector<float> gold();
    static std::vector<float> activity();
    static std::vector<float> beat();
    static std::vector<float> dead();
    // A soft pop, well under the other effects: it may sound several times a second.
    static std::vector<float> eat();
    static std::vector<float> music();  // stereo, a whole number of bars, loops seamlessly

    static bool writeWav(const std::string& path, const std::vector<float>& samples, int channels,
                         std::string* error);
    // Runs lame without a shell; lame writes no tag with a date, so equal input gives equal output.
    static bool encodeMp3(const std::string& wav, const std::string& mp3, int channels, std::string* error);
};

}  // namespace assetgen
