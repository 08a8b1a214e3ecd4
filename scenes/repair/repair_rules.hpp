// The rules of the repair tools in the repair scene: each waits until its drag
// point is inside the drop area "Rect", places the tool, removes its Drag and
// sends the tool's step to the "Repair_Scene" object.
#pragma once

#include "tools/drag.hpp"

namespace pf {

// Gives the drag tool the repair rules for the scene of this index, one row per tool (and one per phone's display).
void registerRepairRules(int scene);

}  // namespace pf
