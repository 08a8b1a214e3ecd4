// The rules of the three cleaning tools ("Cleaner", "Towel", "Dryer") in the
// cleaning scene: what a press starts, what a release stops, and what each drag
// frame counts, fades and finishes.
#pragma once

#include "platform/math.hpp"

namespace pf {

class Drag;

void pressCleaningTool(Drag& tool);
void releaseCleaningTool(Drag& tool);
void runCleaningRules(Drag& tool, Vec3 dragPoint);

}  // namespace pf
