// The synthesizer on its own for the page's sound worker: the game's recipes,
// rendered off the page's thread so a long music clip never holds up a frame.
// platform/web/synth_worker.js calls pf_synth(name) and takes the samples.
#include <emscripten.h>

#include <exception>

#include "game/sounds.hpp"
#include "platform/synth.hpp"

namespace {

pf::SoundClip clip;

const pf::SoundBook& sounds() {
    static const pf::SoundBook book = [] {
        pf::SoundBook b;
        pf::registerGameSounds(b);
        return b;
    }();
    return book;
}

}  // namespace

extern "C" {

// The clip's samples (16-bit mono), valid until the next call; null for an unknown name.
EMSCRIPTEN_KEEPALIVE const short* pf_synth(const char* name) {
    try {
        clip = sounds().synthesize(name);
    } catch (const std::exception&) {
        clip = {};
        return nullptr;
    }
    return clip.samples.data();
}
EMSCRIPTEN_KEEPALIVE int pf_synth_count() { return static_cast<int>(clip.samples.size()); }
EMSCRIPTEN_KEEPALIVE int pf_synth_rate() { return clip.sampleRate; }
}
