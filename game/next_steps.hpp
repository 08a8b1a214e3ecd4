// What the child is to do next in each scene, in the order the scene wants it:
// the object to act on, a tap or a drag, and for a drag the object over which
// the tool works. One table per scene, kept beside its script; the hint hand and
// the focus both read it through StepTracker (game/step_tracker.hpp).
//
//   for (const NextStep& s : nextStepsOf(SceneId::Cleaning_Scene)) ...
//
// A step is due while its object can be acted on; once due, it is done when its
// button can no longer be tapped or its tool no longer carries its Drag.
#pragma once

#include <span>

#include "game/scene_flow.hpp"

namespace pf {

struct NextStep {
    enum Act { tap, drag };
    Act act;
    const char* object;           // the button to tap, or the tool to drag
    const char* where = nullptr;  // drag: the object the tool works over
    int phone = 0;                // 0: both phones; else only for that i_selectedMobile
};

using NextSteps = std::span<const NextStep>;

NextSteps nextStepsOf(SceneId scene);

// The tables, each beside its scene.
NextSteps mainMenuNextSteps();
NextSteps selectionNextSteps();
NextSteps cleaningNextSteps();
NextSteps repairNextSteps();
NextSteps finalNextSteps();

}  // namespace pf
