// What the child is to do next in each scene, in the order the scene wants it:
// the object to act on, a tap or a drag, and for a drag the object over which
// the tool works. One table per scene, kept beside its script; the hint hand and
// the focus both read it through StepTracker (game/step_tracker.hpp).
//
//   for (const NextStep& s : nextStepsOf(rt, SceneId::Cleaning_Scene)) ...
//
// A step is due while its object can be acted on; it is done when its
// button's handler ran or, once due, its tool no longer carries its Drag. A step
// marked again counts as progress at each tap and stays due.
#pragma once

#include <span>
#include <vector>

#include "game/scene_flow.hpp"

namespace pf {

class Runtime;
struct Phone;

struct NextStep {
    enum Act { tap, drag };
    Act act;
    const char* object;           // the button to tap, or the tool to drag
    const char* where = nullptr;  // drag: the object the tool works over
    int phone = 0;                // 0: every phone; else only for that i_selectedMobile
    bool again = false;           // a toy's key: it may be tapped any number of times and is never done for good
    // drag: where the work shows, in the order it is best done (the towel's smudges, the dryer's drops); the
    // hand's trip ends at the first still showing, or over `where` when there are none
    std::span<const char* const> places = {};
};

using NextSteps = std::span<const NextStep>;

// The scene's table in the game the runtime runs (game/content.hpp); empty for a runtime with no game content.
NextSteps nextStepsOf(const Runtime& rt, SceneId scene);

// The tables of the scenes in game/; those in scenes/ are declared beside their scripts.
NextSteps mainMenuNextSteps();
std::vector<NextStep> selectionNextSteps(std::span<const Phone> phones);
NextSteps finalNextSteps();

}  // namespace pf
