// The rewards: a small family of success sounds, so the jobs' ends are not one
// jingle ("success" plays them in turn), and the fanfare the result screen
// comes in with.
#include "game/sounds.hpp"

#include "platform/synth.hpp"
#include "platform/synth_blocks.hpp"

namespace pf {
namespace {

using namespace synth;

// A bright rising arpeggio of a major chord, ending on a held bell.
Wave chime(int sr, long long n) {
    const Voice bell{{{1.0, 1.0f, 0.5}, {1.003, 0.4f, 0.5}, {2.0, 0.3f, 0.2}, {3.0, 0.12f, 0.1}}, 0.002, 0.12, 9000};
    Wave w = silence(n);
    const int keys[] = {79, 83, 86, 91};
    for (int k = 0; k < 4; ++k)
        addNote(w, false, sr, bell, 0.1 * k, k == 3 ? 0.6 : 0.12, keyHz(keys[k]), k == 3 ? 0.45f : 0.3f);
    return w;
}

// "Ta-da" on a wooden marimba: two quick notes and a whole chord.
Wave marimba(int sr, long long n) {
    const Voice bar{{{1.0, 1.0f, 0.25}, {4.0, 0.25f, 0.04}, {9.9, 0.06f, 0.015}}, 0.002, 0.08, 6000};
    Wave w = silence(n);
    addNote(w, false, sr, bar, 0.0, 0.1, keyHz(67), 0.4f);
    addNote(w, false, sr, bar, 0.12, 0.1, keyHz(72), 0.4f);
    for (int key : {72, 76, 79, 84}) addNote(w, false, sr, bar, 0.26, 0.5, keyHz(key), 0.28f);
    return w;
}

// Bubbles popping up the scale, then a round ding.
Wave pops(int sr, long long n) {
    Wave w = silence(n);
    const long long pop = std::llround(0.05 * sr);
    for (int k = 0; k < 5; ++k) {
        const long long at = std::llround((0.07 * k) * sr);
        std::uint32_t phase = 0;
        const double base = keyHz(72 + 3 * k);
        for (long long i = 0; i < pop && at + i < n; ++i) {
            const double u = double(i) / double(pop);
            phase += phaseStep(base * (1.0 + 0.6 * u), sr);  // each bubble glides up as it pops
            w[std::size_t(at + i)] += 0.4f * float(std::sin(kPi * u)) * sineAt(phase);
        }
    }
    const Voice ding{{{1.0, 1.0f, 0.35}, {2.0, 0.2f, 0.15}, {3.0, 0.08f, 0.08}}, 0.002, 0.1, 8000};
    addNote(w, false, sr, ding, 0.37, 0.4, keyHz(88), 0.45f);
    return w;
}

// A harp swept up a pentatonic scale.
Wave harp(int sr, long long n) {
    const Voice pluck{{{1.0, 1.0f, 0.4}, {2.0, 0.35f, 0.2}, {3.0, 0.15f, 0.1}, {4.0, 0.05f, 0.06}}, 0.002, 0.1, 5000};
    Wave w = silence(n);
    const int keys[] = {67, 69, 72, 74, 76, 79, 81, 84, 86, 88};
    for (int k = 0; k < 10; ++k) addNote(w, false, sr, pluck, 0.045 * k, 0.5, keyHz(keys[k]), 0.22f + 0.01f * k);
    return w;
}

// The result screen's fanfare: brass calls up to a held chord over a little drum roll.
Wave fanfare(int sr, long long n) {
    const Voice brass{
        {{1.0, 1.0f, 1.6}, {2.0, 0.55f, 1.2}, {3.0, 0.35f, 0.9}, {4.0, 0.2f, 0.7}, {5.0, 0.12f, 0.5}}, 0.025, 0.15, 3200};
    const Voice sparkle{{{1.0, 1.0f, 0.3}, {2.76, 0.2f, 0.08}}, 0.002, 0.05, 12000};
    Wave w = silence(n);
    // Da-da-da daaa: the triplet call, then the chord.
    const double beat = 0.13;
    const int call[] = {67, 67, 67, 72};
    for (int k = 0; k < 3; ++k) addNote(w, false, sr, brass, beat * k, beat * 0.7, keyHz(call[k]), 0.3f);
    addNote(w, false, sr, brass, beat * 3, 0.3, keyHz(72), 0.32f);
    addNote(w, false, sr, brass, beat * 3 + 0.36, 0.12, keyHz(76), 0.3f);
    for (int key : {72, 76, 79, 84}) addNote(w, false, sr, brass, beat * 3 + 0.52, 1.1, keyHz(key), 0.2f);
    for (int k = 0; k < 6; ++k)
        addNote(w, false, sr, sparkle, beat * 3 + 0.55 + 0.07 * k, 0.1, keyHz(96 + 2 * (k % 3)), 0.08f);
    Noise noise(0xfa0fa001u);
    for (int k = 0; k < 12; ++k)  // a soft roll that swells into the chord
        addNoiseHit(w, false, sr, noise, 0.02 + 0.075 * k, 0.02, 150, 1200, 0.04f + 0.01f * float(k));
    addNoiseHit(w, false, sr, noise, beat * 3 + 0.52, 0.06, 60, 900, 0.2f);
    return w;
}

}  // namespace

void registerRewardSounds(SoundBook& book) {
    book.add({"success_chime", 1.1, false, -4, 0.25, chime});
    book.add({"success_marimba", 1.0, false, -4, 0.2, marimba});
    book.add({"success_pops", 1.0, false, -4, 0.2, pops});
    book.add({"success_harp", 1.3, false, -4, 0.3, harp});
    book.add({"fanfare", 2.6, false, -3, 0.4, fanfare});
    // "stars" is the first member; registerGameSounds adds it before this.
    book.addFamily(kSuccessSound, {"stars", "success_chime", "success_marimba", "success_pops", "success_harp"});
}

}  // namespace pf
