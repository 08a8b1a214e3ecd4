// The drag rules that hold in every scene: objects named "Layer", "Layer1" and
// "Layer2" do not follow the pointer; their x is pinned to a constant while it
// lies in a band, and their y stays. Dragging "Layer" hides "Hand". No scene of
// the game has these objects now; the rows keep them working for one that does.
#pragma once

#include <vector>

#include "tools/drag.hpp"

namespace pf {

std::vector<DragRule> pinnedLayerRules();

}  // namespace pf
