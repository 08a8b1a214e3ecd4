// The rules of the repair tools in the repair scene: each waits until its drag
// point is inside the drop area "Rect", places the tool, removes its Drag and
// sends the tool's step to the "Repair_Scene" object.
#pragma once

#include <span>
#include <vector>

#include "tools/drag.hpp"

namespace pf {

struct Phone;

// One row per tool, and one per phone's display.
std::vector<DragRule> repairRules(std::span<const Phone> phones);

}  // namespace pf
