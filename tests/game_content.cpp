// The engine plays and draws what the game adds at start; tests that use the engine
// without a whole game see the game's particle looks as the game would.
#include "game/particle_presets.hpp"

namespace {
const bool kContentAdded = [] {
    pf::registerGameParticles();
    return true;
}();
}  // namespace
