// Every component a scene file can place, by its type name.
#pragma once

namespace pf {

class Registry;

void registerGameComponents(Registry& registry);

}  // namespace pf
