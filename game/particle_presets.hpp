// The game's particle looks (gear_sparkles, reward_stars, spray_drops, dryer_air,
// power_on_burst, final_celebration, bubbles), added to the game's ParticleLooks at
// start; a new effect starts as gear_sparkles until its scene file says otherwise.
#pragma once

namespace pf {

class ParticleLooks;

// Adds every look of the game; calling it again changes nothing.
void registerGameParticles(ParticleLooks& looks);

}  // namespace pf
