// The game's content for tests that use the engine without a whole game: the
// sounds and particle looks the game adds at start, built once.
#pragma once

#include "game/particle_presets.hpp"
#include "game/sounds.hpp"
#include "platform/particles.hpp"
#include "platform/synth.hpp"

namespace pf {

inline const SoundBook& gameSounds() {
    static const SoundBook book = [] {
        SoundBook b;
        registerGameSounds(b);
        return b;
    }();
    return book;
}

inline const ParticleLooks& gameLooks() {
    static const ParticleLooks looks = [] {
        ParticleLooks l;
        registerGameParticles(l);
        return l;
    }();
    return looks;
}

}  // namespace pf
