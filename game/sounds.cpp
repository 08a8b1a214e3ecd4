/*
 * Synthesises the background music and many of the sound effects, and enters them in a SoundBook.
 * registerGameSounds is the way in: each row pairs a name, a length and a peak with a generator,
 * which gets the sample rate and the number of samples to fill. One-shots start from silence and
 * layer notes, sweeps and noise on it. Looping effects fit whole cycles into the buffer, so that
 * the end meets the start. Music is written in eighths, and the tempo constants set both the note
 * times and the registered lengths.
 */
#include "game/sounds.hpp"

#include <string>
#include <utility>

#include "platform/synth.hpp"
#include "platform/synth_blocks.hpp"

namespace pf {
namespace {

using namespace synth;

// One bar's harmony. The fifth may lie below the root, as in the C chord's 48 and 43, which keeps
// the bass in a narrow range. The work music reads only the root and the keys.
struct Chord {
    int root;                 // bass key
    int fifth;                // bass key for the second beat
    std::array<int, 3> keys;  // voiced around middle C
};

// Both melodies and both 16-bar chord tables are written to fill exactly this many eighths, so a
// change here means rewriting them too.
constexpr int kMusicEighths = 64;  // 16 bars of 2/4
constexpr double kMenuBpm = 105;   // 806400 samples at 44100 Hz, 12600 an eighth
constexpr double kWorkBpm = 98;    // 864000 samples at 44100 Hz, 13500 an eighth

// Shaker grains on every eighth of a loop, the off-beats louder.
void addShaker(Score& s, double eighth, float onBeat, float offBeat, std::uint32_t seed) {
    // One generator supplies both the gain jitter and the grains, so an extra draw anywhere shifts
    // the grains after it.
    Noise noise(seed);
    for (int e = 0; e < kMusicEighths; ++e) {
        const float gain = (e % 2 ? offBeat : onBeat) * float(noise.uniform(0.85, 1.0));
        s.hit(noise, e * eighth, 0.028, 4500, 11000, gain);
    }
}

Score menuMusic(int sr, long long n) {
    // A beat lasts 60 / bpm seconds and an eighth is half of that: 30 / 105 is about 0.286 s.
    const double eighth = 30.0 / kMenuBpm;
    Score s(sr, n);
    const int musicBox = s.voice(
        {{{1.0, 1.0f, 0.45}, {1.0035, 0.35f, 0.5}, {2.0, 0.2f, 0.16}, {3.98, 0.12f, 0.05}}, 0.003, 0.06, 6500});
    const int glock = s.voice({{{1.0, 1.0f, 0.3}, {2.76, 0.25f, 0.08}}, 0.002, 0.05, 9000});
    const int bass = s.voice({{{1.0, 1.0f, 0.9}, {2.0, 0.3f, 0.35}, {3.0, 0.1f, 0.18}}, 0.008, 0.08, 900});
    const int pluck = s.voice({{{1.0, 1.0f, 0.16}, {1.004, 0.4f, 0.16}, {3.98, 0.08f, 0.03}}, 0.004, 0.04, 4000});

    // Pairs of key and length in eighths. The lengths add up to 64; a tune that comes out longer
    // or shorter no longer matches the chords and the loop.
    const std::vector<Note> melody = tune({
        {76, 2}, {79, 2}, {84, 2}, {79, 2}, {81, 1}, {79, 1}, {77, 1}, {76, 1}, {74, 4}, {72, 2},
        {76, 2}, {81, 3}, {79, 1}, {77, 1}, {81, 1}, {79, 1}, {77, 1}, {76, 2}, {74, 2}, {76, 2},
        {79, 2}, {84, 2}, {86, 2}, {83, 1}, {81, 1}, {79, 1}, {83, 1}, {86, 4}, {84, 2}, {81, 1},
        {77, 1}, {79, 2}, {71, 1}, {74, 1}, {76, 2}, {74, 2}, {72, 4},
    });
    const Chord c{48, 43, {60, 64, 67}}, g{43, 50, {59, 62, 67}}, am{45, 52, {60, 64, 69}}, f{41, 48, {60, 65, 69}};
    const std::array<Chord, 16> bars{c, c, g, g, am, am, f, g, c, c, g, g, f, g, c, c};

    for (const Note& note : melody) {
        s.lead(musicBox, note.at * eighth, note.len * eighth, keyHz(note.key), 0.5f);
        // The second half doubles the tune an octave up, quietly, so it sparkles more.
        if (note.at >= kMusicEighths / 2)
            s.lead(glock, note.at * eighth, note.len * eighth, keyHz(note.key + 12), 0.1f);
    }
    // The echo delay is one and a half eighths, 18900 samples at 44100 Hz, so the repeats stay in
    // time with the tempo.
    s.echoes(std::llround(1.5 * eighth * sr), 0.28f, 0.4f, 3);
    // Each bar alternates bass and chord: the root on eighth 0, the fifth on eighth 2, and the
    // three chord keys on the off-beats 1 and 3. Bar 1 starts at eighth 4, about 1.14 s in.
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = bars[std::size_t(b)];
        const double at = b * 4 * eighth;
        s.note(bass, at, 1.8 * eighth, keyHz(ch.root), 0.42f);
        s.note(bass, at + 2 * eighth, 1.8 * eighth, keyHz(ch.fifth), 0.34f);
        for (int off : {1, 3})
            for (int key : ch.keys) s.note(pluck, at + off * eighth, 0.8 * eighth, keyHz(key), 0.07f);
    }
    addShaker(s, eighth, 0.15f, 0.27f, 0x5a4b3c2du);
    return s;
}

Score workMusic(int sr, long long n) {
    const double eighth = 30.0 / kWorkBpm;
    Score s(sr, n);
    const int flute =
        s.voice({{{1.0, 1.0f, 1.1}, {1.003, 0.5f, 1.1}, {2.0, 0.12f, 0.45}, {3.0, 0.05f, 0.3}}, 0.025, 0.18, 3200});
    const int kalimba = s.voice({{{1.0, 1.0f, 0.3}, {1.004, 0.3f, 0.3}, {5.2, 0.06f, 0.03}}, 0.003, 0.06, 3500});
    const int pad =
        s.voice({{{1.0, 1.0f, 4.0}, {1.004, 0.8f, 4.0}, {0.996, 0.6f, 4.0}, {2.0, 0.15f, 2.0}}, 0.35, 0.5, 1400});
    const int bass = s.voice({{{1.0, 1.0f, 1.2}, {2.0, 0.25f, 0.4}}, 0.02, 0.15, 700});

    // Key and length pairs again, adding up to 64 eighths.
    const std::vector<Note> melody = tune({
        {71, 2}, {74, 2}, {79, 3}, {78, 1}, {76, 2}, {79, 2}, {71, 4}, {72, 2}, {76, 2}, {79, 2},
        {76, 2}, {74, 2}, {78, 2}, {81, 4}, {83, 2}, {81, 2}, {79, 2}, {74, 2}, {76, 2}, {79, 1},
        {76, 1}, {71, 4}, {72, 2}, {76, 2}, {74, 2}, {72, 1}, {69, 1}, {71, 2}, {74, 2}, {67, 4},
    });
    const Chord g{43, 50, {59, 62, 67}}, em{40, 47, {59, 64, 67}}, c{48, 43, {60, 64, 67}}, d{50, 45, {57, 62, 66}};
    const std::array<Chord, 16> bars{g, g, em, em, c, c, d, d, g, g, em, em, c, d, g, g};

    for (const Note& note : melody) s.lead(flute, note.at * eighth, note.len * eighth, keyHz(note.key), 0.45f);
    for (int b = 0; b < 16; ++b) {
        const Chord& ch = bars[std::size_t(b)];
        // The chord is broken low, middle, high, middle, one key an eighth, and sounds an octave
        // above its written keys: the G chord's 59, 62, 67 plays as 71, 74, 79, 74.
        const std::array<int, 4> order{ch.keys[0], ch.keys[1], ch.keys[2], ch.keys[1]};
        for (int e = 0; e < 4; ++e) {
            const double hz = keyHz(order[std::size_t(e)] + 12);
            s.lead(kalimba, (b * 4 + e) * eighth, 0.9 * eighth, hz, 0.08f);
        }
    }
    s.echoes(std::llround(3 * eighth * sr), 0.25f, 0.4f, 3);
    // Walks the bars in runs of equal chords; the step to the next run is at the bottom of the
    // body. The table's last two bars and its first two are both G but stay separate runs, as the
    // search stops at bar 15.
    for (int b = 0; b < 16;) {
        int last = b;  // a chord held over several bars sounds once
        while (last + 1 < 16 && bars[std::size_t(last + 1)].keys == bars[std::size_t(b)].keys) ++last;
        const Chord& ch = bars[std::size_t(b)];
        // The pad stops 0.3 s before the run ends. For the opening two bars of G that is 8 eighths
        // of about 0.306 s less 0.3, or some 2.15 s.
        const double gate = (last - b + 1) * 4 * eighth - 0.3;
        for (int key : ch.keys) s.note(pad, b * 4 * eighth, gate, keyHz(key), 0.05f);
        // Unlike the pad, the bass is struck anew in every bar of the run, and its 3.6 eighths
        // leave a small gap before the next bar.
        for (int k = b; k <= last; ++k) s.note(bass, k * 4 * eighth, 3.6 * eighth, keyHz(ch.root), 0.3f);
        b = last + 1;
    }
    // With an on-beat gain of zero, only the off-beats are heard here.
    addShaker(s, eighth, 0.0f, 0.09f, 0x1f2e3d4cu);
    return s;
}

// A medley of a single part has no join inside it, hence the dip of 0.
Medley menuLoop(int sr, long long n) { return {{menuMusic(sr, n)}, 0}; }
Medley workLoop(int sr, long long n) { return {{workMusic(sr, n)}, 0}; }

// The tune of a whole round: the menu's song, then the workshop's, one loop that plays on through every scene.
// Each half is made as its own loop and meets the other through a short dip, so neither join clicks.
Medley roundMusic(int sr, long long n) {
    // The menu's share is worked out from its tempo, 806400 samples at 44100 Hz, and the work
    // music gets the rest. The cap at n keeps that rest from going negative when a short buffer is
    // asked for.
    const long long menu = std::min(n, std::llround(kMusicEighths * 30.0 / kMenuBpm * sr));
    return {{menuMusic(sr, menu), workMusic(sr, n - menu)}, std::llround(0.015 * sr)};
}

// Looping noise in one band, at a given loudness.
Wave bandNoise(int sr, long long n, std::uint32_t seed, double lowHz, double highHz, int highPoles, float rms) {
    // The loudness is set last because the filter removes energy; scaling first would leave the
    // result quieter than asked, by an amount that depends on the band.
    Wave w = noiseWave(n, seed);
    loopBandpass(w, sr, lowHz, highHz, highPoles);
    scaleToRms(w, rms);
    return w;
}

// A soft mist: noise in a middle band that rolls off well below the top of hearing, breathing gently.
Wave spray(int sr, long long n) {
    // The two bands have different seeds, so they are independent noise and not two filtered
    // copies of one signal.
    Wave mist = bandNoise(sr, n, 0x51a7e001u, 1800, 4500, 4, 0.3f);
    Wave body = bandNoise(sr, n, 0x51a7e002u, 500, 1500, 2, 0.1f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        // 2 and 7 are whole cycles per loop, so the breathing joins up at the seam. The gain stays
        // between 0.84 and 1.16.
        const float breath = 1.0f + 0.12f * loopSine(2, i, n) + 0.04f * loopSine(7, i, n);
        w[std::size_t(i)] = (mist[std::size_t(i)] + body[std::size_t(i)]) * breath;
    }
    return w;
}

Wave towel(int sr, long long n) {
    Wave rub = bandNoise(sr, n, 0x70e10001u, 300, 1500, 2, 0.3f);
    Wave grit = bandNoise(sr, n, 0x70e10002u, 2500, 6000, 1, 0.08f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        const float stroke = 0.5f - 0.5f * loopCosine(2, i, n);  // two strokes, back and forth
        // The envelope runs from 0.25 to 1, so the rub never falls silent between strokes. The
        // grit takes it squared, down to about 0.06, and is heard mainly at the height of a
        // stroke.
        const float env = 0.25f + 0.75f * stroke;
        w[std::size_t(i)] = rub[std::size_t(i)] * env + grit[std::size_t(i)] * env * env;
    }
    return w;
}

Wave dryer(int sr, long long n) {
    Wave air = noiseWave(n, 0xd5e70001u);
    loopBandpass(air, sr, 180, 2800, 2);
    scaleToRms(air, 0.3f);
    // Frequencies in Hz become whole cycle counts for the loop. A multiple of a whole count is
    // whole too, so the motor's harmonics below also close at the seam.
    const long long motor = loopCycles(118, n, sr);
    const long long whine = loopCycles(1430, n, sr);
    const long long blades = loopCycles(46, n, sr);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        float hum = 0;
        // Eight harmonics that weaken with the square of their number: the second has a quarter of
        // the first's strength, the eighth 1/64.
        for (int h = 1; h <= 8; ++h) hum += loopSine(motor * h, i, n) / float(h * h);
        const float chop = 1.0f + 0.12f * loopSine(blades, i, n);
        w[std::size_t(i)] = 0.12f * hum + 0.03f * loopSine(whine, i, n) + air[std::size_t(i)] * chop;
    }
    return w;
}

// A warm, singing hum with a slow shimmer, pleasant to hear for the whole sweep.
Wave laser(int sr, long long n) {
    // At the registered 1.6 s, 392 Hz would make 627.2 cycles; a whole count near that is used,
    // which shifts the pitch too little to notice but lets the loop close.
    const long long tone = loopCycles(392, n, sr);
    const long long fifth = loopCycles(588, n, sr);
    const long long vibrato = loopCycles(5, n, sr);
    const long long shimmer = loopCycles(1.25, n, sr);
    Wave sparkle = noiseWave(n, 0x1a5e0001u);
    loopBandpass(sparkle, sr, 2500, 5000, 2);
    scaleToRms(sparkle, 0.012f);
    Wave w = silence(n);
    for (long long i = 0; i < n; ++i) {
        // Phase modulation with whole cycles per loop, so the tone meets itself at the seam.
        const double wobble = 0.6 * loopSine(vibrato, i, n);
        // The wobble is added before the phase is doubled and tripled, so the overtones bend along
        // with the tone.
        const double phase = loopPhase(tone, i, n) + wobble;
        const float hum = sineCycles(phase) + 0.25f * sineCycles(2 * phase) + 0.08f * sineCycles(3 * phase);
        // The fifth is 1.5 times the tone's frequency and takes 1.5 times its wobble, so both bend
        // by the same musical interval.
        const float glow = 0.3f * sineCycles(loopPhase(fifth, i, n) + 1.5 * wobble);
        const float swell = 0.85f + 0.15f * loopSine(shimmer, i, n);
        w[std::size_t(i)] = swell * (0.3f * (hum + glow) + sparkle[std::size_t(i)]);
    }
    return w;
}

Wave stars(int sr, long long n) {
    const Voice bell{{{1.0, 1.0f, 0.4}, {1.004, 0.5f, 0.4}, {2.76, 0.3f, 0.12}, {5.4, 0.12f, 0.05}}, 0.002, 0.1, 12000};
    const Voice ping{{{1.0, 1.0f, 0.04}}, 0.001, 0.02, 14000};
    Wave w = silence(n);
    // Six bells climb at 75 ms steps, each a little louder than the last, from 0.3 to 0.45.
    const std::array<int, 6> keys{84, 88, 91, 96, 100, 103};
    for (std::size_t k = 0; k < keys.size(); ++k)
        addNote(w, false, sr, bell, 0.02 + 0.075 * double(k), 0.9, keyHz(keys[k]), 0.3f + 0.03f * float(k));
    Noise noise(0x57a20001u);
    for (int s = 0; s < 16; ++s) {
        const double at = noise.uniform(0.05, 0.85);
        // Pings take a frequency in Hz directly, unlike the bells, which go through keyHz; they
        // fall between the keys of any scale.
        addNote(w, false, sr, ping, at, 0.1, noise.uniform(3500, 7000), float(noise.uniform(0.04, 0.09)));
    }
    return w;
}

Wave powerOn(int sr, long long n) {
    const Voice chime{{{1.0, 1.0f, 0.5}, {1.003, 0.4f, 0.5}, {2.0, 0.3f, 0.2}, {3.0, 0.1f, 0.1}}, 0.003, 0.12, 9000};
    const Voice pad{{{1.0, 1.0f, 2.0}, {1.004, 0.7f, 2.0}, {2.0, 0.2f, 1.0}}, 0.1, 0.15, 2500};
    Wave w = silence(n);
    // Capped at n so that the sweep's writes stay inside the buffer.
    const long long sweep = std::min(n, std::llround(0.42 * sr));
    std::uint32_t phase = 0;
    Lowpass smooth(lowpassCoeff(5000, sr));
    for (long long i = 0; i < sweep; ++i) {
        const double t = double(i) / sr;
        // Rises two octaves in 0.34 s and then holds: 260 Hz at the start, 520 at 0.17 s, 1040
        // from 0.34 s on.
        const double hz = 260.0 * std::pow(4.0, std::min(1.0, t / 0.34));
        // The phase is accumulated because the pitch keeps changing; working it out from t and the
        // current pitch alone would bend the sweep. It wraps as an unsigned 32-bit number, so its
        // doubled and tripled values below still give exact harmonics.
        phase += phaseStep(hz, sr);
        const double u = t / 0.42;
        // The power of 0.7 moves the peak forward, to about 0.16 s of the 0.42 s sweep; the
        // envelope is zero at the start and fades to nothing at the end.
        const float env = float(std::sin(kPi * std::pow(u, 0.7)));
        const float s = sineAt(phase) + 0.3f * sineAt(phase * 2u) + 0.1f * sineAt(phase * 3u);
        w[std::size_t(i)] += 0.4f * env * smooth(s);
    }
    // The chime starts at 0.3 s, while the sweep is still fading, so there is no gap between them.
    // Its last note is held three times as long as the others.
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
    // At least one sample, since the ramp below divides by it. At 44100 Hz it is 66.
    const long long attack = std::max(1LL, std::llround(0.0015 * sr));
    float env = 1;
    for (long long i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // The pitch drops from 800 Hz towards 320, with about 497 Hz reached after 12 ms.
        phase += phaseStep(320.0 + 480.0 * std::exp(-t / 0.012), sr);
        // The decay waits for the ramp to finish, so it starts from full level.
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
    // The filter's memory, carried from sample to sample; resetting it inside the loop would
    // destroy the band-pass.
    float low = 0, band = 0;
    for (long long i = 0; i < n; ++i) {
        const double u = double(i) / double(n);
        // Maps the first 40% of the time onto the first half of the sine and the rest onto the
        // second: u of 0.2 gives 0.25, 0.4 gives 0.5 and 0.7 gives 0.75.
        const double shaped = u < 0.4 ? u / 0.4 * 0.5 : 0.5 + (u - 0.4) / 0.6 * 0.5;  // the swish peaks at 40%
        const double rise = std::sin(kPi * shaped);
        // The centre goes from 400 Hz to 2700 and back. The cap matters only at sample rates under
        // 13500 Hz, where this kind of filter could otherwise become unstable.
        const double hz = std::min(0.2 * sr, 400.0 + 2300.0 * rise);
        // A state-variable band-pass whose centre sweeps up and back down.
        const float f = float(2.0 * std::sin(kPi * hz / sr));
        const float x = noise.next();
        // The order matters: low uses the previous sample's band, high uses the new low, and band
        // then takes in the new high.
        low += f * band;
        const float high = x - low - 0.8f * band;
        band += f * high;
        // The squared rise is zero at the start and nearly so at the end, so the noise comes and
        // goes without a click.
        w[std::size_t(i)] = float(rise * rise) * band;
    }
    return w;
}

Wave camera(int sr, long long n) {
    const Voice ring{{{1.0, 1.0f, 0.012}, {1.5, 0.4f, 0.006}}, 0.0005, 0.01, 12000};
    const Voice thunk{{{1.0, 1.0f, 0.03}, {2.1, 0.3f, 0.015}}, 0.001, 0.02, 2000};
    Wave w = silence(n);
    Noise noise(0xca3e0001u);
    // Two clicks 119 ms apart; the three arrays are read by the same index. The second click rings
    // higher and sounds louder.
    const std::array<double, 2> at{0.006, 0.125};
    const std::array<double, 2> pitch{2900, 3400};
    const std::array<float, 2> gain{0.8f, 1.0f};
    for (std::size_t k = 0; k < at.size(); ++k) {
        addNoiseHit(w, false, sr, noise, at[k], 0.004, 1200, 4500, 1.2f * gain[k]);  // soft enough on top never to click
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
    // The second note starts just as the first one's 0.12 s is over, a fourth higher.
    addNote(w, false, sr, ding, 0.0, 0.12, keyHz(79), 0.35f);
    addNote(w, false, sr, ding, 0.12, 0.35, keyHz(84), 0.4f);
    return w;
}

// "Not yet": two soft, low, rounded notes stepping down, quieter than a tap.
Wave notYet(int sr, long long n) {
    const Voice hum{{{1.0, 1.0f, 0.09}, {2.0, 0.18f, 0.05}}, 0.012, 0.05, 1800};
    Wave w = silence(n);
    addNote(w, false, sr, hum, 0.0, 0.09, keyHz(62), 0.4f);
    addNote(w, false, sr, hum, 0.11, 0.12, keyHz(58), 0.4f);
    return w;
}

// One step of a long hold's rising tone: the k-th tenth sounds the k-th note up a major scale.
constexpr int kMajorScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};

// K counts from 1 to 10, the length of the scale table: K of 1 gives key 72, 8 gives 84, an octave
// up, and 10 gives 88. It is a template argument because a generator receives only the rate and
// the length, so each note needs a function of its own.
template <int K>
Wave progressNote(int sr, long long n) {
    const Voice bell{{{1.0, 1.0f, 0.14}, {2.0, 0.3f, 0.07}, {3.0, 0.08f, 0.04}}, 0.002, 0.06, 9000};
    Wave w = silence(n);
    addNote(w, false, sr, bell, 0.0, 0.16, keyHz(72 + kMajorScale[K - 1]), 0.35f);
    return w;
}

// K runs from 0 here, hence the + 1 in both the name and the note. The fold adds the sounds from
// left to right.
template <int... K>
void addProgressNotes(SoundBook& book, std::integer_sequence<int, K...>) {
    (book.add({"progress" + std::to_string(K + 1), 0.22, false, -12, 0.05, progressNote<K + 1>}), ...);
}

}  // namespace

void registerGameSounds(SoundBook& book) {
    registerActionSounds(book);
    registerPhoneAppSounds(book);
    // The length comes from the same tempo constants the score uses: about 18.3 s for the menu,
    // 19.6 s for the work music and 37.9 s for both in a row.
    auto music = [&](const char* name, double seconds, double peakDb, Medley (*score)(int, long long),
                     SoundLevel level) {
        book.add({.name = name, .seconds = seconds, .loops = true, .peakDb = peakDb, .score = score, .level = level});
    };
    // The levels: SoundBook::measureLevel, which a test checks against the scores.
    music("music_menu", kMusicEighths * 30.0 / kMenuBpm, -10, menuLoop, {44100, -7.0865390026036431e-05, 1.49892783f});
    music("music_work", kMusicEighths * 30.0 / kWorkBpm, -10, workLoop, {44100, -1.6558727279523829e-05, 1.47545636f});
    music("music", kMusicEighths * 30.0 * (1 / kMenuBpm + 1 / kWorkBpm), -7, roundMusic,
          {44100, -4.3587949620157501e-05, 1.49890065f});
    book.add({"spray", 1.6, true, -12, 0, spray});
    book.add({"towel", 0.8, true, -8, 0, towel});
    book.add({"dryer", 1.0, true, -8, 0, dryer});
    book.add({"stars", 1.2, false, -4, 0.3, stars});
    book.add({"laser", 1.6, true, -15, 0, laser});
    book.add({"power_on", 1.0, false, -6, 0.15, powerOn});
    book.add({"tap", 0.12, false, -9, 0.02, tap});
    book.add({"whoosh", 0.4, false, -10, 0.03, whoosh});
    book.add({"camera", 0.35, false, -8, 0.03, camera});
    book.add({"unlock", 0.5, false, -6, 0.12, unlock});
    // The low peak of -15, against -9 for "tap", is what makes this the quieter of the two.
    book.add({"not_yet", 0.3, false, -15, 0.06, notYet});
    addProgressNotes(book, std::make_integer_sequence<int, 10>{});  // "progress1" to "progress10"
    // Stays after the "stars" row, because the success family registered here names that sound as
    // its first member.
    registerRewardSounds(book);
}

}  // namespace pf
