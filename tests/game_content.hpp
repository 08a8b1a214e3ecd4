// The game's content for tests that use the engine without a whole game: the
// sounds and particle looks the game adds at start, built once, and the game's
// tables (phones, next steps, drag rules), built for each test that asks.
#pragma once

#include "app/core/components.hpp"
#include "game/particle_presets.hpp"
#include "game/sounds.hpp"
#include "platform/content.hpp"
#include "platform/particles.hpp"
#include "platform/synth.hpp"

namespace pf {

// The game's tables on a shelf, for a registry (Registry registry{&tables.shelf}) or a runtime (setContent).
struct GameTables {
    GameContent content = makeGameContent();
    ContentShelf shelf;
    GameTables() { content.shelve(shelf); }
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;
};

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
