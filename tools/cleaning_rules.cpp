/*
 * Gives the cleaning tools' press, release and drag hooks empty bodies.
 */
#include "tools/cleaning_rules.hpp"

#include "tools/drag.hpp"

namespace pf {

void pressCleaningTool(Drag&) {}
void releaseCleaningTool(Drag&) {}
void runCleaningRules(Drag&, Vec3) {}

}  // namespace pf
