// The rules of the three cleaning tools ("Cleaner", "Towel", "Dryer") in the
// cleaning scene: what a press starts, what a release stops, and what each drag
// frame counts, fades and finishes.
//
//   Cleaner  400 frames inside "Rect", then the towel's button is unlocked
//   Towel    wipes "Spot1".."Spot5" by 0.005 a frame inside "Rect"; while "Spot5"
//            is wiped the water drops show; then the dryer's button is unlocked
//   Dryer    700 frames inside "BG", drying the drops by 0.0005 a frame; then Next
#pragma once

#include <vector>

#include "tools/drag.hpp"

namespace pf {

// One row per tool.
std::vector<DragRule> cleaningRules();

}  // namespace pf
