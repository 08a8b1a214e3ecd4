// The synthesizer's building blocks: a sine table, noise, filters, notes with
// decaying partials, and loops that wrap without a seam. The game's sound
// recipes are written with them (game/sounds.cpp); nothing here names a sound.
//
//   Wave w = silence(n);
//   addNote(w, false, sr, bell, 0.0, 0.5, keyHz(84), 0.3f);
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pf::synth {

using Wave = std::vector<float>;

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;
constexpr int kFracBits = 32 - kTableBits;
constexpr double kPhaseUnit = 4294967296.0;  // one full cycle of a 32-bit phase

// Built at compile time from a Taylor series, so the table is the same on every platform's maths library.
constexpr std::array<float, kTableSize + 1> makeSineTable() {
    std::array<float, kTableSize + 1> table{};
    for (int i = 0; i <= kTableSize; ++i) {
        double x = 2.0 * kPi * i / kTableSize;
        if (x > kPi) x -= 2.0 * kPi;
        double term = x, sum = x;
        for (int k = 1; k < 16; ++k) {
            term *= -x * x / double((2 * k) * (2 * k + 1));
            sum += term;
        }
        table[std::size_t(i)] = float(sum);
    }
    return table;
}

constexpr std::array<float, kTableSize + 1> kSine = makeSineTable();

inline float sineAt(std::uint32_t phase) {
    const std::uint32_t i = phase >> kFracBits;
    const float frac = float(phase & ((1u << kFracBits) - 1)) * (1.0f / float(1u << kFracBits));
    return kSine[i] + (kSine[i + 1] - kSine[i]) * frac;
}

inline float sineCycles(double cycles) {
    cycles -= std::floor(cycles);
    return sineAt(std::uint32_t(std::uint64_t(cycles * kPhaseUnit)));
}

inline std::uint32_t phaseStep(double hz, int sr) {
    return std::uint32_t(std::uint64_t(std::llround(hz / sr * kPhaseUnit)));
}

// Phase in cycles (0..1) of a tone making exactly k cycles over an n-sample loop, so it wraps without a seam.
inline double loopPhase(long long k, long long i, long long n) { return double((k * i) % n) / double(n); }
inline float loopSine(long long k, long long i, long long n) { return sineCycles(loopPhase(k, i, n)); }
inline float loopCosine(long long k, long long i, long long n) { return sineCycles(loopPhase(k, i, n) + 0.25); }
inline long long loopCycles(double hz, long long n, int sr) { return std::max(1LL, std::llround(hz * double(n) / sr)); }

inline double keyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }
inline float lowpassCoeff(double hz, int sr) { return float(1.0 - std::exp(-2.0 * kPi * hz / sr)); }
inline float decayPerSample(double seconds, int sr) { return float(std::exp(-1.0 / (seconds * sr))); }

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(double(state_) * (2.0 / kPhaseUnit) - 1.0);
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }
    // Where it is in its sequence: Noise(state()) goes on from here.
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t state_;
};

class Lowpass {
public:
    explicit Lowpass(float coeff) : coeff_(coeff) {}
    float operator()(float x) { return y_ += coeff_ * (x - y_); }

private:
    float coeff_;
    float y_ = 0;
};

struct Partial {
    double ratio;  // of the note's frequency
    float gain;
    double decay;  // seconds to fall to 1/e
};

struct Voice {
    std::vector<Partial> partials;
    double attack = 0.005;
    double release = 0.05;
    double lowpassHz = 8000;
};

struct Note {
    int at;   // eighths from the loop start
    int len;  // eighths
    int key;  // MIDI key
};

struct Step {
    int key;  // MIDI key, 0 rests
    int len;  // eighths
};

Wave silence(long long n);

Wave noiseWave(long long n, std::uint32_t seed);

// A one-pole low-pass run twice around a loop, so the state it carries across the seam is the loop's own.
void loopLowpass(Wave& w, float coeff);

void loopBandpass(Wave& w, int sr, double lowHz, double highHz, int highPoles = 1);

void scaleToRms(Wave& w, float rms);

// Adds echoes of a looping track, folding them around the loop: each repeat is `ratio` times the last.
void addLoopEchoes(Wave& to, const Wave& dry, long long delay, float first, float ratio, int repeats);

// Adds one note; in a looping track (wrap) the tail past the end sounds again from the start.
void addNote(Wave& w, bool wrap, int sr, const Voice& voice, double start, double gate, double hz, float gain);

// One note as addNote makes it: its lengths in samples and each partial's sine, which a block of the note is
// made from (platform/synth_score.cpp makes a note block by block, the same samples).
struct NoteShape {
    struct Tone {
        std::uint32_t step;  // phase per sample
        std::uint32_t phase = 0;
        float env;   // the partial's gain now
        float fall;  // per sample
        long long length;
    };
    long long attack, gateEnd, release, total;  // total <= 0: nothing sounds
    std::vector<Tone> tones;
};

NoteShape shapeNote(int sr, const Voice& voice, double gate, double hz);

// Adds samples from..from+count of one partial to note[0..count), going on from where the tone was left.
void addTone(NoteShape::Tone& tone, long long from, float* note, long long count);

// The note's attack and release over samples from..from+count, in place.
void shapeEnds(const NoteShape& shape, long long from, float* note, long long count);

// One burst of band-passed noise as addNoiseHit makes it, sample by sample.
class NoiseHit {
public:
    NoiseHit(int sr, Noise noise, double decay, double lowHz, double highHz);
    long long length() const { return total_; }
    float next(long long i, float gain);          // sample i at that gain, asked in order from 0
    const Noise& noise() const { return noise_; }  // where its values have got to

private:
    Noise noise_;
    Lowpass lows_, highs_;
    long long attack_, total_;
    float fall_;
    float env_ = 1;
};

// A burst of band-passed noise: shaker grains, shutter clicks.
void addNoiseHit(Wave& w, bool wrap, int sr, Noise& noise, double start, double decay, double lowHz, double highHz,
                 float gain);

std::vector<Note> tune(std::initializer_list<Step> steps);

}  // namespace pf::synth
