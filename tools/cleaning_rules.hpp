// The rules of the three cleaning tools ("Cleaner", "Towel", "Dryer") in the
// cleaning scene: what a press starts, what a release stops, and what each drag
// frame counts, fades and finishes.
//
//   Cleaner  400 frames inside "Rect", then the towel's button is unlocked
//   Towel    wipes "Spot1".."Spot5" by 0.005 a frame inside "Rect"; while "Spot5"
//            is wiped the water drops show; then the dryer's button is unlocked
//   Dryer    700 frames inside "BG", drying the drops by 0.0005 a frame; then Next
#pragma once

#include <string>

#include "platform/math.hpp"

namespace pf {

class Drag;

void pressCleaningTool(Drag& tool);
void releaseCleaningTool(Drag& tool);
void runCleaningRules(Drag& tool, Vec3 dragPoint);
// The frames a tool is held to finish (400 "Cleaner", 700 "Dryer"); 0 for a tool that counts none.
int holdFrames(const std::string& tool);

}  // namespace pf
