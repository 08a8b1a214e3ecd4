// The sounds of the repair scene's small actions: a screw dropped into its hole
// and turned, the pliers gripping the phone, the jumper clicking in, and the
// current running through the meter's wire.
#include "game/sounds.hpp"

#include "platform/synth.hpp"
#include "platform/synth_blocks.hpp"

namespace pf {
namespace {

using namespace synth;

Wave screwDrop(int sr, long long n) {
    const Voice clink{{{1.0, 1.0f, 0.09}, {2.32, 0.45f, 0.05}, {4.1, 0.2f, 0.025}}, 0.001, 0.04, 11000};
    Wave w = silence(n);
    Noise noise(0x5c3e0001u);
    // Lands, hops once, settles.
    const double at[] = {0.0, 0.075, 0.12};
    const float gain[] = {0.5f, 0.3f, 0.16f};
    for (int k = 0; k < 3; ++k) {
        addNoiseHit(w, false, sr, noise, at[k], 0.003, 2000, 7000, gain[k]);
        addNote(w, false, sr, clink, at[k], 0.08, keyHz(93 - k), gain[k]);
    }
    return w;
}

Wave screwTurn(int sr, long long n) {
    const Voice tick{{{1.0, 1.0f, 0.012}, {1.9, 0.4f, 0.008}}, 0.0005, 0.01, 9000};
    Wave w = silence(n);
    Noise noise(0x5c3e0002u);
    // A ratchet that tightens: the clicks come a little closer and higher, the last one firm.
    const int clicks = 11;
    double at = 0.02;
    for (int k = 0; k < clicks; ++k) {
        const bool last = k + 1 == clicks;
        const float gain = last ? 0.7f : 0.3f + 0.02f * float(k);
        addNoiseHit(w, false, sr, noise, at, 0.002, 2000, 4500, gain);
        addNote(w, false, sr, tick, at, 0.02, keyHz(76 + k), 0.35f * gain);
        at += 0.095 - 0.003 * k;
    }
    const Voice seat{{{1.0, 1.0f, 0.12}, {2.0, 0.3f, 0.06}}, 0.002, 0.05, 4000};
    addNote(w, false, sr, seat, at - 0.06, 0.1, keyHz(84), 0.25f);
    return w;
}

Wave pliers(int sr, long long n) {
    const Voice clack{{{1.0, 1.0f, 0.03}, {2.7, 0.3f, 0.015}}, 0.001, 0.02, 3000};
    const Voice hop{{{1.0, 1.0f, 0.2}, {2.0, 0.25f, 0.1}}, 0.005, 0.06, 6000};
    Wave w = silence(n);
    Noise noise(0x91e20001u);
    // The jaws close on the phone, then up it goes with a cheerful hop of notes.
    addNoiseHit(w, false, sr, noise, 0.0, 0.006, 800, 4000, 0.7f);
    addNote(w, false, sr, clack, 0.0, 0.05, 260, 0.6f);
    addNoiseHit(w, false, sr, noise, 0.05, 0.005, 900, 4500, 0.5f);
    addNote(w, false, sr, clack, 0.05, 0.05, 300, 0.45f);
    const int keys[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) addNote(w, false, sr, hop, 0.18 + 0.09 * k, 0.1, keyHz(keys[k]), 0.3f);
    return w;
}

Wave jumper(int sr, long long n) {
    const Voice snap{{{1.0, 1.0f, 0.015}, {1.6, 0.5f, 0.01}}, 0.0005, 0.01, 10000};
    const Voice ding{{{1.0, 1.0f, 0.25}, {2.0, 0.3f, 0.1}, {3.0, 0.1f, 0.05}}, 0.002, 0.1, 9000};
    Wave w = silence(n);
    Noise noise(0x1a3e0001u);
    // A snap as the bridge clicks into the track, and a bright ding: the track is whole again.
    addNoiseHit(w, false, sr, noise, 0.0, 0.002, 3000, 9000, 0.8f);
    addNote(w, false, sr, snap, 0.0, 0.02, 1800, 0.5f);
    addNote(w, false, sr, ding, 0.07, 0.25, keyHz(88), 0.35f);
    addNote(w, false, sr, ding, 0.07, 0.25, keyHz(95), 0.15f);
    return w;
}

// Seven seconds, as long as the current runs through the wire: a soft hum that
// pulses with the flow, and little bubbling blips climbing along it.
Wave current(int sr, long long n) {
    const Voice blip{{{1.0, 1.0f, 0.06}, {2.0, 0.2f, 0.03}}, 0.003, 0.03, 5000};
    Wave w = silence(n);
    const double seconds = double(n) / sr;
    std::uint32_t hum = 0, hum2 = 0;
    Lowpass smooth(lowpassCoeff(1200, sr));
    for (long long i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        hum += phaseStep(220, sr);
        hum2 += phaseStep(330.5, sr);
        const float swell = float(std::min({1.0, t / 0.4, (seconds - t) / 0.8}));
        const float flow = 0.75f + 0.25f * float(std::sin(2 * kPi * 4 * t));  // the flow pictures' beat
        w[std::size_t(i)] = 0.16f * swell * flow * smooth(sineAt(hum) + 0.4f * sineAt(hum2));
    }
    const int keys[] = {72, 76, 79, 84};
    int k = 0;
    for (double at = 0.25; at < seconds - 0.8; at += 0.25, ++k)
        addNote(w, false, sr, blip, at, 0.06, keyHz(keys[k % 4] + (k / 4 % 2) * 2), 0.12f);
    return w;
}

}  // namespace

void registerActionSounds(SoundBook& book) {
    book.add({"screw_drop", 0.35, false, -10, 0.05, screwDrop});
    book.add({"screw_turn", 1.15, false, -9, 0.05, screwTurn});
    book.add({"pliers", 0.6, false, -10, 0.08, pliers});
    book.add({"jumper", 0.45, false, -9, 0.1, jumper});
    book.add({"current", 7.0, false, -13, 0.3, current});
}

}  // namespace pf
