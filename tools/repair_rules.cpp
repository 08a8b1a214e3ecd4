#include "tools/repair_rules.hpp"

#include "tools/drag.hpp"

namespace pf {

void runRepairRules(Drag&, Vec3) {}

}  // namespace pf
