// Every component a scene file can place, by its type name, and the rest of the
// game's content: its tables (phones, next steps, drag rules), and the sounds
// and particle looks that the engine plays and draws.
#pragma once

#include <vector>

#include "game/content.hpp"

namespace pf {

class Registry;
class SoundBook;
class ParticleLooks;
struct StoreIdentity;

// The game's tables for these phones: the phones' rows, and built from them every scene's next steps and the
// drag tool's rules.
GameContent makeGameContent(std::vector<Phone> phones = standardPhones());
// The menu's store buttons use store (none: no store buttons); it must outlive the registry. The scripts bind
// their handlers from the content the registry was built with.
void registerGameComponents(Registry& registry, const StoreIdentity* store = nullptr);
// Everything the game adds to the engine at start: its components, sounds and particle looks.
void registerGameContent(Registry& registry, SoundBook& sounds, ParticleLooks& looks,
                         const StoreIdentity* store = nullptr);

}  // namespace pf
