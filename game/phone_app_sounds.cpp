// The sounds of the fixed phone's toy apps: the xylophone's six bars, the paint
// pots' bloop and the brush's dab, and the call's ring, babble and giggle, a
// small voice made of a buzzing source through two vowel resonances.
#include <array>
#include <cmath>

#include "game/sounds.hpp"
#include "platform/synth.hpp"
#include "platform/synth_blocks.hpp"

namespace pf {
namespace {

using namespace synth;

// The bars: a major pentatonic from C5, so any sweep sounds sweet.
constexpr int kBarKeys[] = {72, 74, 76, 79, 81, 84};

template <int K>
Wave xyloNote(int sr, long long n) {
    const Voice bar{{{1.0, 1.0f, 0.45}, {3.93, 0.35f, 0.07}, {9.2, 0.12f, 0.02}}, 0.001, 0.08, 11000};
    Wave w = silence(n);
    Noise noise(0x8a110000u + K);
    addNoiseHit(w, false, sr, noise, 0.0, 0.003, 1500, 6000, 0.25f);
    addNote(w, false, sr, bar, 0.0, 0.6, keyHz(kBarKeys[K]), 0.5f);
    return w;
}

template <int... K>
void addXyloNotes(SoundBook& book, std::integer_sequence<int, K...>) {
    (book.add({"xylo" + std::to_string(K + 1), 0.8, false, -5, 0.1, xyloNote<K>}), ...);
}

Wave paintPick(int sr, long long n) {
    Wave w = silence(n);
    std::uint32_t phase = 0;
    for (long long i = 0; i < n; ++i) {
        const double u = double(i) / double(n);
        phase += phaseStep(300.0 + 500.0 * u, sr);
        w[std::size_t(i)] = float(std::sin(kPi * u)) * sineAt(phase);
    }
    return w;
}

Wave paintDab(int sr, long long n) {
    Wave w = silence(n);
    Noise noise(0xda800001u);
    addNoiseHit(w, false, sr, noise, 0.0, 0.05, 200, 1400, 0.8f);
    return w;
}

// One syllable of the babbling voice: a buzz at a gliding pitch through the vowel's two resonances.
struct Syllable {
    double at, len;          // seconds
    double fromHz, toHz;     // the pitch glides
    double formant1, formant2;
};

class Resonance {
public:
    Resonance(double hz, int sr) : f_(float(2.0 * std::sin(kPi * hz / sr))) {}
    float operator()(float x) {
        low_ += f_ * band_;
        const float high = x - low_ - 0.25f * band_;
        band_ += f_ * high;
        return band_;
    }

private:
    float f_;
    float low_ = 0, band_ = 0;
};

void addSyllable(Wave& w, int sr, const Syllable& s, float gain) {
    const long long start = std::llround(s.at * sr), len = std::llround(s.len * sr);
    Resonance r1(s.formant1, sr), r2(s.formant2, sr);
    Lowpass soft(lowpassCoeff(3500, sr));  // a voice, not a buzzer: the saw's top taken off
    double phase = 0;
    for (long long i = 0; i < len && start + i < static_cast<long long>(w.size()); ++i) {
        const double u = double(i) / double(len);
        phase += (s.fromHz + (s.toHz - s.fromHz) * u) / sr;
        phase -= std::floor(phase);
        const float buzz = soft(float(2.0 * phase - 1.0));
        const float env = float(std::pow(std::sin(kPi * u), 0.6));
        w[std::size_t(start + i)] += gain * env * (r1(buzz) + 0.5f * r2(buzz));
    }
}

constexpr double kA[] = {800, 1250}, kE[] = {480, 2100}, kO[] = {500, 900}, kI[] = {320, 2400};

Wave babble(int sr, long long n) {
    Wave w = silence(n);
    const double* vowels[] = {kA, kE, kA, kO, kI, kA, kE, kO};
    double at = 0.02;
    for (int k = 0; k < 8; ++k) {
        const double len = k % 3 == 2 ? 0.22 : 0.13;
        const double base = 330 + 40 * std::sin(k * 1.7);
        addSyllable(w, sr, {at, len, base, base * (k % 2 ? 0.9 : 1.15), vowels[k][0], vowels[k][1]}, 0.5f);
        at += len + 0.04;
    }
    return w;
}

Wave giggle(int sr, long long n) {
    Wave w = silence(n);
    for (int k = 0; k < 5; ++k)
        addSyllable(w, sr, {0.02 + 0.1 * k, 0.08, 380.0 + 30 * k, 440.0 + 30 * k, kE[0], kE[1]}, 0.5f);
    return w;
}

// A friendly trill, twice, then a rest: 1.4 s around the loop.
Wave ring(int sr, long long n) {
    const Voice bell{{{1.0, 1.0f, 0.2}, {2.0, 0.3f, 0.08}, {3.0, 0.1f, 0.04}}, 0.002, 0.02, 9000};
    Wave w = silence(n);
    for (int burst = 0; burst < 2; ++burst)
        for (int k = 0; k < 6; ++k)
            addNote(w, false, sr, bell, 0.02 + 0.36 * burst + 0.05 * k, 0.04, keyHz(k % 2 ? 83 : 79), 0.4f);
    return w;
}

}  // namespace

void registerPhoneAppSounds(SoundBook& book) {
    addXyloNotes(book, std::make_integer_sequence<int, 6>{});  // "xylo1" to "xylo6"
    book.add({"paint_pick", 0.12, false, -9, 0.02, paintPick});
    book.add({"paint_dab", 0.18, false, -12, 0.05, paintDab});
    book.add({"call_ring", 1.4, true, -8, 0, ring});
    book.add({"call_babble", 1.5, false, -6, 0.08, babble});
    book.add({"call_giggle", 0.6, false, -6, 0.06, giggle});
}

}  // namespace pf
