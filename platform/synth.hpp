// The game's own sound synthesizer: every clip the game plays is computed here from code.
//
//   SoundClip clip = synthesize("tap");   // 16-bit mono at 44100 Hz
//
// Rendering is deterministic (the same bytes on every call), uses no SDL and no threads,
// so it runs in the core and in tests. Looping clips (music, spray, towel, dryer, laser)
// are exactly one loop long and wrap without a click; the rest fade in and out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct SoundClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono
    bool loops = false;                 // meant to be played looping (music, hums)
};

// Every clip name the game can play.
const std::vector<std::string>& soundNames();
bool knownSound(std::string_view name);
// Length in seconds of the clip, without synthesizing it (cheap; used for is-playing in game time).
// Unknown name: throws std::invalid_argument naming it.
double soundSeconds(std::string_view name);
// Synthesizes the clip; deterministic (same bytes every call). Unknown name, or a sample rate
// outside 8000..192000: throws std::invalid_argument naming it.
SoundClip synthesize(std::string_view name, int sampleRate = 44100);

}  // namespace pf
