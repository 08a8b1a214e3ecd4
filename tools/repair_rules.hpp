// The rules of the repair tools in the repair scene: each waits until its drag
// point is inside the drop area "Rect", places the tool, removes its Drag and
// hands over to the tool's step on the "Repair_Scene" object.
#pragma once

#include "platform/math.hpp"

namespace pf {

class Drag;

void runRepairRules(Drag& tool, Vec3 dragPoint);

}  // namespace pf
