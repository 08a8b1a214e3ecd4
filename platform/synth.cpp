#include "platform/synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace pf {
namespace {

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

float sineCycles(double cycles) {
    cycles -= std::floor(cycles);
    return sineAt(std::uint32_t(std::uint64_t(cycles * kPhaseUnit)));
}

std::uint32_t phaseStep(double hz, int sr) { return std::uint32_t(std::uint64_t(std::llround(hz / sr * kPhaseUnit))); }

// Phase in cycles (0..1) of a tone making exactly k cycles over an n-sample loop, so it wraps without a seam.
double loopPhase(long long k, long long i, long long n) { return double((k * i) % n) / double(n); }
float loopSine(long long k, long long i, long long n) { return sineCycles(loopPhase(k, i, n)); }
float loopCosine(long long k, long long i, long long n) { return sineCycles(loopPhase(k, i, n) + 0.25); }
long long loopCycles(double hz, long long n, int sr) { return std::max(1LL, std::llround(hz * double(n) / sr)); }

double keyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }
float lowpassCoeff(double hz, int sr) { return float(1.0 - std::exp(-2.0 * kPi * hz / sr)); }
float decayPerSample(double seconds, int sr) { return float(std::exp(-1.0 / (seconds * sr))); }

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

Wave silence(long long n) { return Wave(static_cast<std::size_t>(n), 0.0f); }

Wave noiseWave(long long n, std::uint32_t seed) {
    Noise noise(seed);
    Wave w = silence(n);
    for (float& x : w) x = noise.next();
    return w;
}

// A one-pole low-pass run twice around a loop, so the state it carries across the seam is the loop's own.
void loopLowpass(Wave& w, float coeff) {
    float y = 0;
    for (float x : w) y += coeff * (x - y);
    for (float& x : w) x = y += coeff * (x - y);
}

void loopBandpass(Wave& w, int sr, double lowHz, double highHz, int highPoles = 1) {
    Wave lows = w;
    loopLowpass(lows, lowpassCoeff(lowHz, sr));
    for (std::size_t i = 0; i < w.size(); ++i) w[i] -= lows[i];
    for (int p = 0; p < highPoles; ++p) loopLowpass(w, lowpassCoeff(highHz, sr));
}

void scaleToRms(Wave& w, float rms) {
    double sum = 0;
    for (float x : w) sum += double(x) * x;
    const double now = std::sqrt(sum / double(std::max<std::size_t>(1, w.size())));
    if (now <= 0) return;
    for (float& x : w) x = float(x * (rms / now));
}

// Adds echoes of a looping track, folding them around the loop: each repeat is `ratio` times the last.
void addLoopEchoes(Wave& to, const Wave& dry, long long delay, float first, float ratio, int repeats) {
    const long long n = (long long)dry.size();
    float gain = first;
    for (int r = 1; r <= repeats; ++r, gain *= ratio) {
        const std::size_t shift = std::size_t((delay * r) % n);
        for (std::size_t i = 0; i < shift; ++i) to[i] += gain * dry[i + dry.size() - shift];
        for (std::size_t i = shift; i < dry.size(); ++i) to[i] += gain * dry[i - shift];
    }
}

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

// Adds one note; in a looping track (wrap) the tail past the end sounds again from the start.
void addNote(Wave& w, bool wrap, int sr, const Voice& voice, double start, double gate, double hz, float gain) {
    const long long attack = std::max(1LL, std::llround(voice.attack * sr));
    const long long gateEnd = std::llround(gate * sr);
    const long long release = std::max(1LL, std::llround(voice.release * sr));
    double longest = 0;
    for (const Partial& p : voice.partials) longest = std::max(longest, p.decay);
    // Past 9.2 time constants a partial is below -80 dB.
    const long long total = std::min(gateEnd + release, attack + std::llround(longest * 9.2 * sr));
    if (total <= 0) return;
    Wave note = silence(total);
    for (const Partial& p : voice.partials) {
        const double partialHz = hz * p.ratio;
        if (partialHz >= 0.45 * sr) continue;  // would alias
        // The voice's one-pole low-pass, applied as its gain at each partial's frequency: exact for a sine.
        const double tone = 1.0 / std::sqrt(1.0 + (partialHz / voice.lowpassHz) * (partialHz / voice.lowpassHz));
        const std::uint32_t step = phaseStep(partialHz, sr);
        const float fall = decayPerSample(p.decay, sr);
        const long long length = std::min(total, attack + std::llround(p.decay * 9.2 * sr));
        std::uint32_t phase = 0;
        float env = float(p.gain * tone);
        for (long long i = 0; i < length; ++i) {
            note[std::size_t(i)] += env * sineAt(phase);
            phase += step;
            env *= fall;
        }
    }
    for (long long i = 0; i < attack && i < total; ++i) note[std::size_t(i)] *= float(i) / float(attack);
    for (long long i = gateEnd; i < total; ++i) note[std::size_t(i)] *= 1.0f - float(i - gateEnd) / float(release);
    const long long n = (long long)w.size();
    long long at = std::llround(start * sr);
    if (wrap) at %= n;
    for (long long i = 0; i < total; ++i, ++at) {
        if (at >= n) {
            if (!wrap) break;
            at -= n;
        }
        w[std::size_t(at)] += gain * note[std::size_t(i)];
    }
}

// A burst of band-passed noise: shaker grains, shutter clicks.
void addNoiseHit(Wave& w, bool wrap, int sr, Noise& noise, double start, double decay, double lowHz, double highHz,
                 float gain) {
    const long long n = (long long)w.size();
    const long long attack = std::max(1LL, std::llround(0.002 * sr));
    const long long total = attack + std::llround(decay * 7 * sr);
    const float fall = decayPerSample(decay, sr);
    Lowpass lows(lowpassCoeff(lowHz, sr));
    Lowpass highs(lowpassCoeff(highHz, sr));
    float env = 1;
    long long at = std::llround(start * sr);
    if (wrap) at %= n;
    for (long long i = 0; i < total; ++i, ++at) {
        if (at >= n) {
            if (!wrap) break;
            at -= n;
        }
        const float x = noise.next();
        const float band = highs(x - lows(x));
        if (i >= attack) env *= fall;
        w[std::size_t(at)] += gain * band * (i < attack ? float(i) / float(attack) : env);
    }
}

struct Note {
    int at;   // eighths from the loop start
    int len;  // eighths
    int key;  // MIDI key
};

struct Step {
    int key;  // MIDI key, 0 rests
    int len;  // eighths
};

std::vector<Note> tune(std::initializer_list<Step> steps) {
    std::vector<Note> notes;
    int at = 0;
    for (const Step& s : steps) {
        if (s.key) notes.push_back({at, s.len, s.key});
        at += s.len;
    }
    return notes;
}

struct Chord {
    int root;                 // bass key
    int fifth;                // bass key for the second beat
    std::array<int, 3> keys;  // voiced around middle C
};

constexpr int kMusicEighths = 64;  // 16 bars of 2/4
constexpr double kMenuBpm = 105;   // 806400 samples at 44100 Hz, 12600 an eighth
constexpr double kWorkBpm = 98;    // 864000 samples at 44100 Hz, 13500 an eighth

// Shaker grains on every eighth of a loop, the off-beats louder.
void addShaker(Wave& w, int sr, double eighth, float onBeat, float offBeat, std::uint32_t seed) {
    Noise noise(seed);
    for (int e = 0; e < kMusicEighths; ++e) {
        const float gain = (e % 2 ? offBeat : onBeat) * float(noise.uniform(0.85, 1.0));
        addNoiseHit(w, true, sr, noise, e * eighth, 0.028, 4500, 11000, gain);
    }
}

Wave menuMusic(int sr, long long n) {
    const double eighth = 30.0 / kMenuBpm;
    const Voice musicBox{
        {{1.0, 1.0f, 0.45}, {1.0035, 0.35f, 0.5}, {2.0, 0.2f, 0.16}, {3.98, 0.12f, 0.05}}, 0.003, 0.06, 6500};
    const Voice glock{{{1.0, 1.0f, 0.3}, {2.76, 0.25f, 0.08}}, 0.002, 0.05, 9000};
    const Voice bass{{{1.0, 1.0f, 0.9}, {2.0, 0.3f, 0.35}, {3.0, 0.1f, 0.18}}, 0.008, 0.08, 900};
    const Voice pluck{{{1.0, 1.0f, 0.16}, {1.004, 0.4f, 0.16}, {3.98, 0.08f, 0.03}}, 0.004, 0.04, 4000};

    const std::vector<Note> melody = tune({
        {76, 2}, {79, 2}, {84, 2}, {79, 2}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {74, 4}, {72, 2},
        {76, 2}, {81, 3}, {79, 1}, {77, 1}, {81, 1}, {79, 1}, {77, 1}, {76, 2}, {74, 2}, {76, 2},
        {79, 2}, {84, 2}, {86, 2}, {83, 1}, {81, 1}, {79, 1}, {83, 1}, {86, 4}, {84, 2}, {81, 1},
        {77, 1}, {79, 2}, {71, 1}, {74, 1}, {76, 2}, {74, 2}, {72, 4},
    });
    const Chord c{48, 43, {60, 64, 67}}, g{43, 50, {59, 62, 67}}, am{45, 52, {60, 64, 69}}, f{41, 48, {60, 65, 69}};
    const std::array<Chord, 16> bars{c, c, g, g, am, am, f, g, c, c, g, g, f, g, c, c};

    Wave lead = silence(n);
    for (const Note& note : melody) {
        addNote(lead, true, sr, musicBox, note.at * eighth, note.len * eighth, keyHz(note.key), 0.5f);
        // The second half doubles the tune an octave up, quietly, so it sparkles more.
        if (note.at >= kMusicEighths / 2)
            addNote(lead, true, sr, glock, note.at * eighth, note.len * eighth, keyHz(note.key + 12), 0.1f);
    }
    Wave mix = lead;
    addLoopEchoes(mix, lead, std::llround(1.5 * eighth * sr), 0.28f, 0.4f, 3);
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = bars[std::size_t(b)];
        const double at = b * 4 * eighth;
        addNote(mix, true, sr, bass, at, 1.8 * eighth, keyHz(ch.root), 0.42f);
        addNote(mix, true, sr, bass, at + 2 * eighth, 1.8 * eighth, keyHz(ch.fifth), 0.34f);
        for (int off : {1, 3})
            for (int key : ch.keys) addNote(mix, true, sr, pluck, at + off * eighth, 0.8 * eighth, keyHz(key), 0.07f);
    }
    addShaker(mix, sr, eighth, 0.15f, 0.27f, 0x5a4b3c2du);
    return mix;
}

Wave workMusic(int sr, long long n) {
    const double eighth = 30.0 / kWorkBpm;
    const Voice flute{{{1.0, 1.0f, 1.1}, {1.003, 0.5f, 1.1}, {2.0, 0.12f, 0.45}, {3.0, 0.05f, 0.3}}, 0.025, 0.18, 3200};
    const Voice kalimba{{{1.0, 1.0f, 0.3}, {1.004, 0.3f, 0.3}, {5.2, 0.06f, 0.03}}, 0.003, 0.06, 3500};
    const Voice pad{{{1.0, 1.0f, 4.0}, {1.004, 0.8f, 4.0}, {0.996, 0.6f, 4.0}, {2.0, 0.15f, 2.0}}, 0.35, 0.5, 1400};
    const Voice bass{{{1.0, 1.0f, 1.2}, {2.0, 0.25f, 0.4}}, 0.02, 0.15, 700};

    const std::vector<Note> melody = tune({
        {71, 2}, {74, 2}, {79, 3}, {78, 1}, {76, 2}, {79, 2}, {71, 4}, {72, 2}, {76, 2}, {79, 2},
        {76, 2}, {74, 2}, {78, 2}, {81, 4}, {83, 2}, {81, 2}, {79, 2}, {74, 2}, {76, 2}, {79, 1},
        {76, 1}, {71, 4}, {72, 2}, {76, 2}, {74, 2}, {72, 1}, {69, 1}, {71, 2}, {74, 2}, {67, 4},
    });
    const Chord g{43, 50, {59, 62, 67}}, em{40, 47, {59, 64, 67}}, c{48, 43, {60, 64, 67}}, d{50, 45, {57, 62, 66}};
    const std::array<Chord, 16> bars{g, g, em, em, c, c, d, d, g, g, em, em, c, d, g, g};

    Wave lead = silence(n);
    for (const Note& note : melody)
        addNote(lead, true, sr, flute, note.at * eighth, note.len * eighth, keyHz(note.key), 0.45f);
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = bars[std::size_t(b)];
        const std::array<int, 4> order{ch.keys[0], ch.keys[1], ch.keys[2], ch.keys[1]};
        for (int e = 0; e < 4; ++e) {
            const double hz = keyHz(order[std::size_t(e)] + 12);
            addNote(lead, true, sr, kalimba, (b * 4 + e) * eighth, 0.9 * eighth, hz, 0.08f);
        }
    }
    Wave mix = lead;
    addLoopEchoes(mix, lead, std::llround(3 * eighth * sr), 0.25f, 0.4f, 3);
    for (int b = 0; b < 16;) {
        int last = b;  // a chord held over several bars sounds once
        while (last + 1 < 16 && bars[std::size_t(last + 1)].keys == bars[std::size_t(b)].keys) ++last;
        const Chord& ch = bars[std::size_t(b)];
        const double gate = (last - b + 1) * 4 * eighth - 0.3;
        for (int key : ch.keys) addNote(mix, true, sr, pad, b * 4 * eighth, gate, keyHz(key), 0.05f);
        for (int k = b; k <= last; ++k)
            addNote(mix, true, sr, bass, k * 4 * eighth, 3.6 * eighth, keyHz(ch.root), 0.3f);
        b = last + 1;
    }
    addShaker(mix, sr, eighth, 0.0f, 0.09f, 0x1f2e3d4cu);
    return mix;
}

// Looping noise in one band, at a given loudness.
Wave bandNoise(int sr, long long n, std::uint32_t seed, double lowHz, double highHz, int highPoles, float rms) {
    Wave w = noiseWave(n, seed);
    loopBandpass(w, sr, lowHz, highHz, highPoles);
    scaleToRms(w, rms);
    return w;
}

Wave spray(int sr, long long n) {
    Wave hiss = bandNoise(sr, n, 0x51a7e001u, 2500, 9000, 2, 0.3f);
    Wave body = bandNoise(sr, n, 0x51a7e002u, 700, 2200, 1, 0.08f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        const float flutter = 1.0f + 0.07f * loopSine(3, i, n) + 0.03f * loopSine(11, i, n);
        w[std::size_t(i)] = (hiss[std::size_t(i)] + body[std::size_t(i)]) * flutter;
    }
    return w;
}

Wave towel(int sr, long long n) {
    Wave rub = bandNoise(sr, n, 0x70e10001u, 300, 1500, 2, 0.3f);
    Wave grit = bandNoise(sr, n, 0x70e10002u, 2500, 6000, 1, 0.08f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        const float stroke = 0.5f - 0.5f * loopCosine(2, i, n);  // two strokes, back and forth
        const float env = 0.25f + 0.75f * stroke;
        w[std::size_t(i)] = rub[std::size_t(i)] * env + grit[std::size_t(i)] * env * env;
    }
    return w;
}

Wave dryer(int sr, long long n) {
    Wave air = noiseWave(n, 0xd5e70001u);
    loopBandpass(air, sr, 180, 2800, 2);
    scaleToRms(air, 0.3f);
    const long long motor = loopCycles(118, n, sr);
    const long long whine = loopCycles(1430, n, sr);
    const long long blades = loopCycles(46, n, sr);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        float hum = 0;
        for (int h = 1; h <= 8; ++h) hum += loopSine(motor * h, i, n) / float(h * h);
        const float chop = 1.0f + 0.12f * loopSine(blades, i, n);
        w[std::size_t(i)] = 0.12f * hum + 0.03f * loopSine(whine, i, n) + air[std::size_t(i)] * chop;
    }
    return w;
}

Wave laser(int sr, long long n) {
    const long long carrier = loopCycles(560, n, sr);
    const long long wobble = loopCycles(10, n, sr);
    const long long growl = loopCycles(80, n, sr);
    const long long pulse = loopCycles(20, n, sr);
    const int harmonics = std::clamp(int(0.45 * sr / 720.0), 1, 6);  // the top of the swing stays below Nyquist
    Wave fizz = noiseWave(n, 0x1a5e0001u);
    loopBandpass(fizz, sr, 3000, 8000);
    scaleToRms(fizz, 0.04f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        // The pitch swings by phase modulation with whole cycles per loop, so the phase meets itself at the seam;
        // starting half a cycle in keeps the buzz's steep edge away from the seam.
        const double phase =
            loopPhase(carrier, i, n) + 0.5 + 2.4 * loopSine(wobble, i, n) + 0.12 * loopSine(growl, i, n);
        float buzz = 0;
        for (int h = 1; h <= harmonics; ++h) buzz += sineCycles(phase * h) / float(h);
        const float throb = 0.8f + 0.2f * loopSine(pulse, i, n);
        w[std::size_t(i)] = (0.3f * buzz + fizz[std::size_t(i)]) * throb;
    }
    loopLowpass(w, lowpassCoeff(5000, sr));
    return w;
}

Wave stars(int sr, long long n) {
    const Voice bell{{{1.0, 1.0f, 0.4}, {1.004, 0.5f, 0.4}, {2.76, 0.3f, 0.12}, {5.4, 0.12f, 0.05}}, 0.002, 0.1, 12000};
    const Voice ping{{{1.0, 1.0f, 0.04}}, 0.001, 0.02, 14000};
    Wave w = silence(n);
    const std::array<int, 6> keys{84, 88, 91, 96, 100, 103};
    for (std::size_t k = 0; k < keys.size(); ++k)
        addNote(w, false, sr, bell, 0.02 + 0.075 * double(k), 0.9, keyHz(keys[k]), 0.3f + 0.03f * float(k));
    Noise noise(0x57a20001u);
    for (int s = 0; s < 16; ++s) {
        const double at = noise.uniform(0.05, 0.85);
        addNote(w, false, sr, ping, at, 0.1, noise.uniform(3500, 7000), float(noise.uniform(0.04, 0.09)));
    }
    return w;
}

Wave powerOn(int sr, long long n) {
    const Voice chime{{{1.0, 1.0f, 0.5}, {1.003, 0.4f, 0.5}, {2.0, 0.3f, 0.2}, {3.0, 0.1f, 0.1}}, 0.003, 0.12, 9000};
    const Voice pad{{{1.0, 1.0f, 2.0}, {1.004, 0.7f, 2.0}, {2.0, 0.2f, 1.0}}, 0.1, 0.15, 2500};
    Wave w = silence(n);
    const long long sweep = std::min(n, std::llround(0.42 * sr));
    std::uint32_t phase = 0;
    Lowpass smooth(lowpassCoeff(5000, sr));
    for (long long i = 0; i < sweep; ++i) {
        const double t = double(i) / sr;
        const double hz = 260.0 * std::pow(4.0, std::min(1.0, t / 0.34));
        phase += phaseStep(hz, sr);
        const double u = t / 0.42;
        const float env = float(std::sin(kPi * std::pow(u, 0.7)));
        const float s = sineAt(phase) + 0.3f * sineAt(phase * 2u) + 0.1f * sineAt(phase * 3u);
        w[std::size_t(i)] += 0.4f * env * smooth(s);
    }
    const std::array<int, 4> keys{72, 76, 79, 84};
    for (std::size_t k = 0; k < keys.size(); ++k)
        addNote(w, false, sr, chime, 0.3 + 0.085 * double(k), k + 1 == keys.size() ? 0.6 : 0.2, keyHz(keys[k]), 0.3f);
    for (int key : {60, 64, 67}) addNote(w, false, sr, pad, 0.3, 0.45, keyHz(key), 0.08f);
    return w;
}

Wave tap(int sr, long long n) {
    Wave w = silence(n);
    std::uint32_t phase = 0;
    const float fall = decayPerSample(0.02, sr);
    const long long attack = std::max(1LL, std::llround(0.0015 * sr));
    float env = 1;
    for (long long i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        phase += phaseStep(320.0 + 480.0 * std::exp(-t / 0.012), sr);
        if (i >= attack) env *= fall;
        const float a = i < attack ? float(i) / float(attack) : env;
        w[std::size_t(i)] = a * (sineAt(phase) + 0.15f * sineAt(phase * 2u));
    }
    Noise noise(0x7a900001u);
    addNoiseHit(w, false, sr, noise, 0.0, 0.0025, 400, 3000, 0.6f);
    return w;
}

Wave whoosh(int sr, long long n) {
    Noise noise(0x3005e001u);
    Wave w = silence(n);
    float low = 0, band = 0;
    for (long long i = 0; i < n; ++i) {
        const double u = double(i) / double(n);
        const double shaped = u < 0.4 ? u / 0.4 * 0.5 : 0.5 + (u - 0.4) / 0.6 * 0.5;  // the swish peaks at 40%
        const double rise = std::sin(kPi * shaped);
        const double hz = std::min(0.2 * sr, 400.0 + 2300.0 * rise);
        // A state-variable band-pass whose centre sweeps up and back down.
        const float f = float(2.0 * std::sin(kPi * hz / sr));
        const float x = noise.next();
        low += f * band;
        const float high = x - low - 0.8f * band;
        band += f * high;
        w[std::size_t(i)] = float(rise * rise) * band;
    }
    return w;
}

Wave camera(int sr, long long n) {
    const Voice ring{{{1.0, 1.0f, 0.012}, {1.5, 0.4f, 0.006}}, 0.0005, 0.01, 12000};
    const Voice thunk{{{1.0, 1.0f, 0.03}, {2.1, 0.3f, 0.015}}, 0.001, 0.02, 2000};
    Wave w = silence(n);
    Noise noise(0xca3e0001u);
    const std::array<double, 2> at{0.006, 0.125};
    const std::array<double, 2> pitch{2900, 3400};
    const std::array<float, 2> gain{0.8f, 1.0f};
    for (std::size_t k = 0; k < at.size(); ++k) {
        addNoiseHit(w, false, sr, noise, at[k], 0.004, 1500, 9000, 1.2f * gain[k]);
        addNote(w, false, sr, ring, at[k], 0.1, pitch[k], 0.25f * gain[k]);
        addNote(w, false, sr, thunk, at[k], 0.15, 170, 0.5f * gain[k]);
    }
    return w;
}

Wave unlock(int sr, long long n) {
    const Voice ding{{{1.0, 1.0f, 0.28}, {1.003, 0.4f, 0.3}, {2.0, 0.35f, 0.12}, {3.0, 0.1f, 0.07}, {4.2, 0.06f, 0.03}},
                     0.002,
                     0.1,
                     10000};
    Wave w = silence(n);
    addNote(w, false, sr, ding, 0.0, 0.12, keyHz(79), 0.35f);
    addNote(w, false, sr, ding, 0.12, 0.35, keyHz(84), 0.4f);
    return w;
}

struct ClipDef {
    const char* name;
    double seconds;
    bool loops;
    double peakDb;   // loudest sample, in dB below full scale
    double fadeOut;  // seconds, for clips that do not loop
    Wave (*render)(int sampleRate, long long samples);
};

const std::vector<ClipDef>& clips() {
    static const std::vector<ClipDef> all = {
        {"music_menu", kMusicEighths * 30.0 / kMenuBpm, true, -10, 0, menuMusic},
        {"music_work", kMusicEighths * 30.0 / kWorkBpm, true, -10, 0, workMusic},
        {"spray", 0.6, true, -12, 0, spray},
        {"towel", 0.8, true, -10, 0, towel},
        {"dryer", 1.0, true, -10, 0, dryer},
        {"stars", 1.2, false, -6, 0.3, stars},
        {"laser", 0.8, true, -10, 0, laser},
        {"power_on", 1.0, false, -6, 0.15, powerOn},
        {"tap", 0.12, false, -9, 0.02, tap},
        {"whoosh", 0.4, false, -8, 0.03, whoosh},
        {"camera", 0.35, false, -6, 0.03, camera},
        {"unlock", 0.5, false, -6, 0.12, unlock},
    };
    return all;
}

const ClipDef& clipNamed(std::string_view name) {
    for (const ClipDef& c : clips())
        if (name == c.name) return c;
    throw std::invalid_argument("unknown sound: \"" + std::string(name) + "\"");
}

// Removes any DC, shapes the ends of one-shot clips and sets the peak level.
void finish(Wave& w, const ClipDef& def, int sr) {
    if (w.empty()) return;
    if (def.loops) {
        double mean = 0;
        for (float x : w) mean += x;
        mean /= double(w.size());
        for (float& x : w) x = float(x - mean);
    } else {
        float lastIn = 0, lastOut = 0;
        for (float& x : w) {
            const float out = x - lastIn + 0.995f * lastOut;
            lastIn = x;
            x = lastOut = out;
        }
        const std::size_t fadeIn = std::min(w.size(), std::size_t(std::llround(0.002 * sr)) + 1);
        for (std::size_t i = 0; i < fadeIn; ++i) w[i] *= float(i) / float(fadeIn);
        const std::size_t fadeOut = std::min(w.size(), std::size_t(std::llround(def.fadeOut * sr)) + 1);
        for (std::size_t i = 0; i < fadeOut; ++i) {
            const double u = double(i) / double(fadeOut);  // 0 on the last sample
            w[w.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * u));
        }
    }
    float peak = 0;
    for (float x : w) peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    const float scale = float(std::pow(10.0, def.peakDb / 20.0)) / peak;
    for (float& x : w) x *= scale;
}

}  // namespace

const std::vector<std::string>& soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const ClipDef& c : clips()) v.emplace_back(c.name);
        return v;
    }();
    return names;
}

bool knownSound(std::string_view name) {
    return std::any_of(clips().begin(), clips().end(), [&](const ClipDef& c) { return name == c.name; });
}

double soundSeconds(std::string_view name) { return clipNamed(name).seconds; }

SoundClip synthesize(std::string_view name, int sampleRate) {
    const ClipDef& def = clipNamed(name);
    if (sampleRate < 8000 || sampleRate > 192000)
        throw std::invalid_argument("sound \"" + std::string(name) + "\": unsupported sample rate " +
                                    std::to_string(sampleRate));
    const long long count = std::max(1LL, std::llround(def.seconds * sampleRate));
    Wave w = def.render(sampleRate, count);
    finish(w, def, sampleRate);
    SoundClip clip;
    clip.name = def.name;
    clip.sampleRate = sampleRate;
    clip.loops = def.loops;
    clip.samples.reserve(w.size());
    for (float x : w)
        clip.samples.push_back(std::int16_t(std::clamp(std::floor(x * 32767.0f + 0.5f), -32767.0f, 32767.0f)));
    return clip;
}

}  // namespace pf
