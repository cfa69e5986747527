// Sound synthesis: short effects from bells, sweeps and noise; the 32-second loop from pad,
// bass, plucked arpeggio, lead and drums, its ringing tail folded onto its start.
#include "tools/assetgen/SoundMaker.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <future>

#include "tools/assetgen/FileUtil.h"

// posix_spawnp takes the child's environment as an argument, and POSIX leaves the declaration of
// this variable to the program.
extern char** environ;

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHz = SoundMaker::kRate;  // as double, so that times divide exactly
constexpr float kEatLevel = 0.3f;          // about 10 dB under the other effects' peak

// Equal temperament: note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz and
// 57 gives 220 Hz.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A linear congruential generator. A fixed seed repeats the same samples on every run, which keeps
// the generated files reproducible.
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed) {}
    double next() {
        // The unsigned arithmetic wraps at 32 bits, and that wrap is the generator's modulus.
        s_ = s_ * 1664525u + 1013904223u;
        // Takes bits 8 to 23, because the lowest bits of such a generator repeat after short
        // periods. 0 maps to -1 and 65535 to 1.
        return ((s_ >> 8) & 0xffff) / 32767.5 - 1.0;
    }

private:
    uint32_t s_;
};

// Scales to a peak of -1 dBFS and shapes the first and last edgeSeconds so that no file starts
// or ends with a step.
void normalise(std::vector<float>& v, int channels, double edgeSeconds) {
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    // An empty or silent buffer has no peak to divide by and stays as it is.
    if (peak <= 0) return;
    const float gain = 0.89f / peak;
    // Edges are counted in frames, not samples: 0.002 s is 88 frames. With an edge of 0 neither
    // ramp below runs, so nothing is divided by zero.
    const size_t frames = v.size() / channels, edge = static_cast<size_t>(edgeSeconds * kHz);
    for (size_t i = 0; i < frames; ++i) {
        float g = gain;
        // The ramps are linear and reach exactly 0 on the first and the last frame.
        if (i < edge) g *= static_cast<float>(i) / edge;
        if (frames - 1 - i < edge) g *= static_cast<float>(frames - 1 - i) / edge;
        // All channels of a frame share one gain, which preserves the stereo balance.
        for (int c = 0; c < channels; ++c) v[i * channels + c] *= g;
    }
}

// A bell-like tone: inharmonic partials with exponential decay.
void bell(std::vector<float>& out, double start, double hz, double amp, double decay) {
    // Each row holds a multiple of the base frequency and the partial's strength.
    const double partials[3][2] = {{1.0, 1.0}, {2.76, 0.3}, {5.4, 0.1}};
    const size_t s0 = static_cast<size_t>(start * kHz);
    // The tone rings until the buffer ends, so the caller sets its longest duration by the size of
    // out. A start past the end adds nothing.
    for (size_t i = s0; i < out.size(); ++i) {
        // The attack climbs to full level in 1/400 s, which avoids a click at the strike.
        double t = (i - s0) / kHz, env = std::exp(-t / decay) * std::min(1.0, t * 400);
        double v = 0;
        // The second exponential grows with the partial's ratio, so high partials die first: the
        // rate is 0.8 per second for the base and 4.32 for the 5.4 partial.
        for (const auto& p : partials)
            v += p[1] * std::sin(2 * kPi * hz * p[0] * t) * std::exp(-t * p[0] * 0.8);
        // Adding rather than assigning lets several bells overlap in one buffer.
        out[i] += static_cast<float>(amp * env * v);
    }
}

std::vector<float> silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kHz), 0.f);
}

}  // namespace

// A falling blip with a very short noise click at its front.
std::vector<float> SoundMaker::button() {
    std::vector<float> v = silence(0.12);
    Noise n(7);
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // The pitch drops from 1320 Hz towards 620 Hz, most of it within the first 50 ms.
        double t = i / kHz, hz = 620 + 700 * std::exp(-t * 60);
        // The phase is summed sample by sample because the frequency changes. Computing sin(2 * pi
        // * hz * t) directly would bend the pitch wrongly. The other gliding sounds do the same.
        phase += 2 * kPi * hz / kHz;
        double env = std::exp(-t * 45) * std::min(1.0, t * 2000);
        v[i] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(2 * phase)) +
                                  0.15 * n.next() * std::exp(-t * 900));
    }
    normalise(v, 1, 0.002);
    return v;
}

// The second bell enters while the first still rings. Their sum may pass 1, which float samples
// can hold until normalise scales them.
std::vector<float> SoundMaker::gold() {
    std::vector<float> v = silence(0.7);
    bell(v, 0.0, midiHz(83), 0.6, 0.18);   // B5
    bell(v, 0.075, midiHz(88), 0.8, 0.3);  // E6
    normalise(v, 1, 0.002);
    return v;
}

std::vector<float> SoundMaker::activity() {
    std::vector<float> v = silence(0.8);
    const double notes[3] = {84, 88, 91};  // C6 E6 G6
    for (int k = 0; k < 3; ++k) {
        // Notes start 90 ms apart, at samples 0, 3969 and 7938.
        const size_t s0 = static_cast<size_t>(k * 0.09 * kHz);
        const double hz = midiHz(notes[k]);
        for (size_t i = s0; i < v.size(); ++i) {
            double t = (i - s0) / kHz, env = std::exp(-t * 7) * std::min(1.0, t * 300);
            // asin(sin(x)) folds the phase into a triangle between -pi/2 and pi/2, and 2/pi scales
            // it to -1..1.
            double tri = 2 / kPi * std::asin(std::sin(2 * kPi * hz * t));
            // Earlier notes keep ringing under later ones because each is added to the buffer. The
            // sine part lies an octave above the triangle.
            v[i] += static_cast<float>(0.5 * env * (0.7 * tri + 0.3 * std::sin(4 * kPi * hz * t)));
        }
    }
    normalise(v, 1, 0.002);
    return v;
}

// Three layers with their own decay: a low body that lasts, and a noise snap and a 1400 Hz pop
// that vanish early.
std::vector<float> SoundMaker::beat() {
    std::vector<float> v = silence(0.4);
    Noise n(11);
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // The body falls from 235 Hz to about 55 Hz, which gives the thump.
        double t = i / kHz, hz = 55 + 180 * std::exp(-t * 30);
        phase += 2 * kPi * hz / kHz;
        double body = std::sin(phase) * std::exp(-t * 9);
        double snap = n.next() * std::exp(-t * 60) * 0.35;
        double pop = std::sin(2 * kPi * 1400 * t) * std::exp(-t * 80) * 0.3;
        v[i] = static_cast<float>(body + snap + pop);
    }
    normalise(v, 1, 0.002);
    return v;
}

// A long downward slide of a buzzing tone, with a puff of dull noise at the start.
std::vector<float> SoundMaker::dead() {
    std::vector<float> v = silence(1.1);
    Noise n(13);
    double phase = 0, lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // The slide runs from 630 Hz to about 134 Hz at the end of the 1.1 s.
        double t = i / kHz, hz = 110 + 520 * std::exp(-t * 2.8);
        phase += 2 * kPi * hz / kHz;
        double saw = 0;
        // Six harmonics at strength 1/h approximate a sawtooth. The highest starts at 3780 Hz, far
        // below half the sample rate, so none folds back as a false tone.
        for (int h = 1; h <= 6; ++h) saw += std::sin(h * phase) / h;
        // Swings the level between 0.5 and 1 nine times a second.
        double tremolo = 0.75 + 0.25 * std::sin(2 * kPi * 9 * t);
        double env = std::min(1.0, t * 200) * std::exp(-t * 2.2);
        // A one-pole low-pass: lp moves 8% of the way to each new noise value, so it must persist
        // from sample to sample.
        lp += 0.08 * (n.next() - lp);
        v[i] = static_cast<float>(env * (0.5 * saw * tremolo + 0.6 * lp * std::exp(-t * 4)));
    }
    normalise(v, 1, 0.004);
    return v;
}

std::vector<float> SoundMaker::eat() {
    std::vector<float> v = silence(0.09);
    double phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        double t = i / kHz, hz = 540 + 380 * (1 - std::exp(-t * 45));  // a short upward glide
        phase += 2 * kPi * hz / kHz;
        double env = std::min(1.0, t * 400) * std::exp(-t * 38);
        v[i] = static_cast<float>(env * (std::sin(phase) + 0.15 * std::sin(2 * phase)));
    }
    normalise(v, 1, 0.002);
    // Has to follow normalise, which would otherwise raise the sound back to full level. The peak
    // ends near 0.89 * 0.3 = 0.267.
    for (float& x : v) x *= kEatLevel;
    return v;
}

// Mixes every instrument bar by bar into two double buffers that are four seconds longer than the
// loop, folds the excess back, then limits and interleaves the result.
std::vector<float> SoundMaker::music() {
    // 16 bars at 120 beats per minute (32 s): C G Am F, four times; melody in bars 5-8 and 13-16.
    const double beat = 0.5, bar = 4 * beat, length = 16 * bar, tail = 4.0;
    const size_t frames = static_cast<size_t>(length * kHz),
                 total = static_cast<size_t>((length + tail) * kHz);
    std::vector<double> left(total, 0), right(total, 0);
    // Adds one sample to the mix. In the centre each side gets about 0.707 of it; at either
    // extreme one side gets 1.414 and the other nothing. Samples beyond the tail are dropped, so
    // the loops below need no end check.
    auto add = [&](size_t i, double v, double pan) {  // pan -1 left .. 1 right
        if (i >= total) return;
        left[i] += v * (1 - pan) * 0.5 * 1.4142;
        right[i] += v * (1 + pan) * 0.5 * 1.4142;
    };
    // Pitches are MIDI note numbers, as midiHz expects.
    struct Chord {
        int bass;
        int triad[3];
    };
    // The triads are inverted so that each voice moves by no more than three semitones between
    // neighbouring chords.
    const Chord chords[4] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}};
    // One row per chord and eight eighth-note slots per row; -1 starts no note.
    const int melody[4][8] = {{72, -1, 76, -1, 79, 76, 74, 72},
                              {74, -1, 71, -1, 74, 76, 74, -1},
                              {72, -1, 69, -1, 72, 74, 76, -1},
                              {77, 76, 74, 72, 74, -1, -1, -1}};
    // Arpeggio, snare and hi-hat all draw from this one generator, so reordering the sections or
    // changing a loop length alters the noise of everything after it.
    Noise noise(99);

    for (int b = 0; b < 16; ++b) {
        const Chord& ch = chords[b % 4];
        const double t0 = b * bar;
        // Pad: the triad on soft detuned partials, slow attack and release.
        for (int k = 0; k < 3; ++k) {
            const double hz = midiHz(ch.triad[k]);
            // The pad sounds for one second past its bar, overlapping the next chord. After the
            // last bar this overhang lands in the tail.
            const size_t s0 = static_cast<size_t>(t0 * kHz), n = static_cast<size_t>((bar + 1.0) * kHz);
            for (size_t i = 0; i < n; ++i) {
                double t = i / kHz;
                // Fades in over 0.35 s, holds to the bar line, then decays to about 2% by the cut.
                double env = std::min(1.0, t / 0.35) * (t > bar ? std::exp(-(t - bar) * 4) : 1.0);
                double v = std::sin(2 * kPi * hz * t) + 0.35 * std::sin(2 * kPi * hz * 2.003 * t) +
                           0.12 * std::sin(2 * kPi * hz * 3.01 * t);
                // Spreads the three voices at -0.5, 0 and 0.5 across the stereo field.
                add(s0 + i, 0.045 * env * v, (k - 1) * 0.5);
            }
        }
        // Bass: eighth-note pulse on the root.
        for (int e = 0; e < 8; ++e) {
            // The seventh eighth jumps up an octave, leading into the next bar.
            const double hz = midiHz(ch.bass + (e == 6 ? 12 : 0));
            const size_t s0 = static_cast<size_t>((t0 + e * beat / 2) * kHz),
                         n = static_cast<size_t>(0.26 * kHz);
            for (size_t i = 0; i < n; ++i) {
                double t = i / kHz, env = std::min(1.0, t * 300) * std::exp(-t * 7);
                add(s0 + i, 0.22 * env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)), 0);
            }
        }
        // Arpeggio: plucked strings (Karplus-Strong), sixteenths rising and falling through the chord.
        const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int s = 0; s < 16; ++s) {
            const int idx = order[s % 8];
            // Step 3 is the lowest triad note an octave higher. The whole figure then moves up
            // another octave, above the pad.
            const int note = idx == 3 ? ch.triad[0] + 12 : ch.triad[idx];
            const double hz = midiHz(note + 12);
            // The ring's length sets the pitch: 523.25 Hz needs 84 samples after truncation. The
            // minimum of 2 keeps a and c distinct.
            const int period = std::max(2, static_cast<int>(kHz / hz));
            std::vector<double> ring(period);
            // A burst of fresh noise is the pluck; the loop below smooths it into a tone.
            for (double& x : ring) x = noise.next();
            const size_t s0 = static_cast<size_t>((t0 + s * beat / 4) * kHz),
                         n = static_cast<size_t>(0.6 * kHz);
            const double pan = (s % 2 ? 0.45 : -0.45);
            for (size_t i = 0; i < n; ++i) {
                const int a = static_cast<int>(i % period), c = (a + 1) % period;
                const double v = ring[a];
                // Each pass averages neighbouring samples, so high frequencies fade first. The
                // factor 0.497 instead of 0.5 also costs about 0.6% level per pass. v was read
                // beforehand, so the unsmoothed value is what sounds.
                ring[a] = 0.497 * (ring[a] + ring[c]);
                const double amp = (s % 4 == 0 ? 0.075 : 0.05);
                add(s0 + i, amp * v, pan);
                // A soft echo three sixteenths later on the other side.
                add(s0 + i + static_cast<size_t>(0.375 * kHz), 0.35 * amp * v, -pan);
            }
        }
        // Melody: a rounded triangle lead with a little vibrato.
        if ((b / 4) % 2 == 1) {
            for (int e = 0; e < 8; ++e) {
                const int note = melody[b % 4][e];
                if (note < 0) continue;
                // A following -1 extends the note by one slot at most; further ones are rests. In
                // the fourth row the last 74 lasts two slots, and two silent ones follow.
                int len = 1;
                while (e + len < 8 && melody[b % 4][e + len] < 0 && len < 2) ++len;
                const double hz = midiHz(note), dur = len * beat / 2;
                const size_t s0 = static_cast<size_t>((t0 + e * beat / 2) * kHz),
                             n = static_cast<size_t>((dur + 0.3) * kHz);
                double phase = 0;
                for (size_t i = 0; i < n; ++i) {
                    double t = i / kHz;
                    // The vibrato sways the frequency by 0.4% at 5.5 Hz. It is applied while
                    // summing the phase, so the wave stays continuous.
                    phase += 2 * kPi * hz * (1 + 0.004 * std::sin(2 * kPi * 5.5 * t)) / kHz;
                    // The level sinks from 1 to 0.7 over the note and the release starts from that
                    // same 0.7, so there is no jump at dur.
                    double env = std::min(1.0, t / 0.015) *
                                 (t < dur ? 1.0 - 0.3 * t / dur : 0.7 * std::exp(-(t - dur) * 12));
                    double tri = 2 / kPi * std::asin(std::sin(phase));
                    double v = 0.11 * env * (0.8 * tri + 0.2 * std::sin(2 * phase));
                    add(s0 + i, v, 0.1);
                    add(s0 + i + static_cast<size_t>(0.375 * kHz), 0.25 * v, -0.5);
                }
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, closed hi-hat on every eighth; bars 8 and 16
        // end with a snare roll into the next phrase (and into the loop's start).
        auto snare = [&](double start, double amp) {
            const size_t s0 = static_cast<size_t>(start * kHz);
            double lp = 0;
            for (size_t i = 0; i < static_cast<size_t>(0.2 * kHz); ++i) {
                double t = i / kHz;
                // Averaging with the previous value takes the harshness off the noise; a 190 Hz
                // tone below adds the drum's body.
                lp += 0.5 * (noise.next() - lp);
                add(s0 + i, amp * (0.16 * lp + 0.1 * std::sin(2 * kPi * 190 * t)) * std::exp(-t * 22), 0.1);
            }
        };
        const bool fill = b % 8 == 7;
        for (int q = 0; q < 4; ++q) {
            const size_t s0 = static_cast<size_t>((t0 + q * beat) * kHz);
            if (q % 2 == 0) {
                double phase = 0;
                for (size_t i = 0; i < static_cast<size_t>(0.3 * kHz); ++i) {
                    double t = i / kHz;
                    // The kick sweeps from 158 Hz down to 48 Hz.
                    phase += 2 * kPi * (48 + 110 * std::exp(-t * 35)) / kHz;
                    add(s0 + i, 0.42 * std::sin(phase) * std::exp(-t * 12), 0);
                }
            } else if (fill && q == 3) {
                // Four sixteenths replace the last snare and grow through 0.55, 0.70, 0.85 and
                // 1.00.
                for (int k = 0; k < 4; ++k) snare(t0 + q * beat + k * beat / 4, 0.55 + 0.15 * k);
            } else {
                snare(t0 + q * beat, 1.0);
            }
        }
        // Bars 9 to 12: soft bells on the chord's top note answer the arpeggio.
        if (b >= 8 && b < 12) {
            // bell fills a float buffer to its end, so the pair gets a buffer of its own, one
            // second longer than the bar, and is then panned into the mix.
            std::vector<float> bells(static_cast<size_t>((bar + 1.0) * kHz), 0.f);
            bell(bells, 0, midiHz(ch.triad[2] + 12), 0.05, 0.5);
            bell(bells, 2 * beat, midiHz(ch.triad[1] + 12), 0.04, 0.5);
            const size_t s0 = static_cast<size_t>(t0 * kHz);
            for (size_t i = 0; i < bells.size(); ++i) add(s0 + i, bells[i], -0.3);
        }
        for (int e = 0; e < 8; ++e) {
            const size_t s0 = static_cast<size_t>((t0 + e * beat / 2) * kHz);
            double prev = 0;
            for (size_t i = 0; i < static_cast<size_t>(0.05 * kHz); ++i) {
                // The difference between successive noise values removes the low frequencies and
                // leaves a hiss.
                double t = i / kHz, x = noise.next(), hp = x - prev;
                prev = x;
                add(s0 + i, 0.035 * hp * std::exp(-t * 90) * (e % 2 ? 0.7 : 1.0), 0.3);
            }
        }
    }
    // Fold the ringing tail back onto the start: the end flows into the beginning when looped.
    for (size_t i = frames; i < total; ++i) {
        left[i - frames] += left[i];
        right[i - frames] += right[i];
    }
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        // tanh bends loud sums smoothly towards 1 instead of clipping them; an input of 1 comes
        // out as about 0.86.
        out[2 * i] = static_cast<float>(std::tanh(left[i] * 1.3));
        out[2 * i + 1] = static_cast<float>(std::tanh(right[i] * 1.3));
    }
    // No edge shaping: the folded tail already joins the end to the start, and a fade at both
    // edges would dip the level at every pass of the loop.
    normalise(out, 2, 0.0);
    return out;
}

bool SoundMaker::writeWav(const std::string& path, const std::vector<float>& samples, int channels,
                          std::string* error) {
    // The string serves as a byte buffer; bytes of value 0 are appended like any others.
    std::string b;
    // Writes the low byte first whatever the host's byte order, as WAV requires.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b += "RIFF";
    // The size field excludes itself and the four bytes before it: 36 header bytes follow, then
    // the samples.
    u32(36 + dataBytes);
    b += "WAVEfmt ";
    u32(16);
    // Format 1 is uncompressed PCM.
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(kRate);
    // Bytes per second: 176400 for stereo, 88200 for mono.
    u32(kRate * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    b += "data";
    u32(dataBytes);
    for (float x : samples) {
        // Clamping comes first because a value such as 1.2 would scale to 39320 and wrap negative
        // in 16 bits.
        const int v = static_cast<int>(std::lround(std::clamp(x, -1.f, 1.f) * 32767));
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return writeFile(path, b, error);
}

bool SoundMaker::encodeMp3(const std::string& wav, const std::string& mp3, int channels, std::string* error) {
    std::vector<std::string> args = {"lame",
                                     "--quiet",
                                     "--noreplaygain",
                                     "-q",
                                     "2",
                                     "-b",
                                     channels == 2 ? "160" : "96",
                                     "-m",
                                     channels == 2 ? "j" : "m",
                                     wav,
                                     mp3};
    // argv points into the strings of args, so args must stay unchanged and alive until the
    // process has been spawned.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks lame up on the PATH. Each path is an argument of its own, so spaces in it need no
    // quoting.
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
        *error = "cannot run lame (is it installed?)";
        return false;
    }
    int status = 0;
    // The exit status is meaningful only after a normal exit, so WIFEXITED is tested first. Death
    // by a signal counts as failure.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "lame failed on " + wav;
        return false;
    }
    return true;
}

// Renders every sound in its own thread. Each task returns an error text, empty on success, and
// the calling thread alone writes to *error.
bool SoundMaker::writeAll(const std::string& dir, std::string* error) {
    struct Job {
        std::string name;
        std::vector<float> (*make)();
        int channels;
        bool mp3;
    };
    const std::vector<Job> jobs = {{"button", button, 1, false},     {"gold", gold, 1, false},
                                   {"activity", activity, 1, false}, {"eat", eat, 1, false},
                                   {"beat", beat, 1, true},
                                   {"dead", dead, 1, true},          {"game", music, 2, true}};
    std::vector<std::future<std::string>> running;
    for (const Job& job : jobs) {
        // Job and directory are captured by value, so a task does not depend on the loop variable.
        running.push_back(std::async(std::launch::async, [job, dir]() -> std::string {
            std::string err;
            const std::string wav = dir + "/" + job.name + (job.mp3 ? ".tmp.wav" : ".wav");
            if (!writeWav(wav, job.make(), job.channels, &err)) return err;
            if (!job.mp3) return "";
            const bool ok = encodeMp3(wav, dir + "/" + job.name + ".mp3", job.channels, &err);
            // The intermediate WAV is removed whether or not the encoding worked.
            std::remove(wav.c_str());
            return ok ? "" : err;
        }));
    }
    bool ok = true;
    for (auto& r : running) {
        // Waits for every task even after a failure. The error kept is the first in job order, not
        // the first to occur, so the message does not depend on timing.
        std::string err = r.get();
        if (!err.empty() && ok) {
            *error = err;
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
