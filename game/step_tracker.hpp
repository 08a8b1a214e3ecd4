// Which steps of the current scene's table (game/next_steps.hpp) can be done
// now, in the scene's order. The hint hand points at the first; the focus
// moves through all of them.
//
//   tracker.update(rt);   // once a frame
//   for (const StepTracker::Due& d : tracker.due()) ...
//
// A step is due while its object is active, shown, wholly on screen, at rest
// (where it was a frame ago), the topmost thing under its centre, and
// either an enabled button (tap) or a tool with its Drag (drag); nothing is due
// in a scene's first moments, while its own set-up runs. A step that has been
// due is done when its button is tapped, or when its tool has lost its Drag;
// the earlier steps that can no longer be done are then passed by for good.
#pragma once

#include <string>
#include <vector>

#include "game/next_steps.hpp"
#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;

class StepTracker {
public:
    static constexpr double kSettleSeconds = 0.8;

    struct Due {
        const NextStep* step;
        GameObject* object;
    };

    void update(Runtime& rt);
    const std::vector<Due>& due() const { return due_; }
    // Counts the steps done and the scenes entered: it changes whenever the child gets on.
    long progress() const { return progress_; }

private:
    void enter(Runtime& rt);
    void finish(Runtime& rt, std::size_t i);

    int scene_ = -1;
    double sceneStart_ = 0;
    std::vector<const NextStep*> steps_;  // this scene's, for the chosen phone
    std::vector<bool> seen_;              // each step has been due
    std::vector<int> seenId_;             // the id of the object it was due on
    std::vector<bool> wasUsable_;         // its object could be acted on last frame
    std::vector<bool> done_;              // done, or passed by for good
    std::vector<Vec3> lastAt_;            // each step's object's place a frame ago
    std::vector<Due> due_;
    long progress_ = 0;
    bool wasDown_ = false;
    int pressedId_ = 0;  // what the pointer was down on last frame
};

// The world point a finger acts on: the centre of the object's collider.
Vec3 actionPoint(GameObject& o);

}  // namespace pf
