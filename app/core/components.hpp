// Every component a scene file can place, by its type name, and the rest of the
// game's content (sounds, particle looks) that the engine plays and draws.
#pragma once

namespace pf {

class Registry;
class SoundBook;
class ParticleLooks;
struct StoreIdentity;

// The menu's store buttons use store (none: no store buttons); it must outlive the registry.
void registerGameComponents(Registry& registry, const StoreIdentity* store = nullptr);
// Everything the game adds to the engine at start: its components, sounds and particle looks.
void registerGameContent(Registry& registry, SoundBook& sounds, ParticleLooks& looks,
                         const StoreIdentity* store = nullptr);

}  // namespace pf
