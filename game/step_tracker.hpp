// Which steps of the current scene's table (game/next_steps.hpp) can be done
// now, in the scene's order. The hint hand points at the first; the focus
// moves through all of them.
//
//   tracker.update(rt);   // once a frame
//   for (const StepTracker::Due& d : tracker.due()) ... rt.objectById(d.id) ...
//
// A step is due while its object is active, shown, wholly on screen, at rest
// (where it was a frame ago), the topmost thing under its centre, and
// either an enabled button (tap) or a tool with its Drag (drag); nothing is due
// in a scene's first moments, while its own set-up runs. A step is done when
// what it does has happened: its button's handler ran, or its tool, once due,
// lost its Drag (its work is finished); the earlier steps that can no longer
// be done are then passed by for good. The due list keeps objects by id: a
// scene change frees them at the end of a frame, and a key may come before the
// next update.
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
        int id;  // the object's, for Runtime::objectById
        std::string name;
    };

    void update(Runtime& rt);
    const std::vector<Due>& due() const { return due_; }
    // Counts the steps done and the scenes entered: it changes whenever the child gets on.
    long progress() const { return progress_; }

private:
    void enter(Runtime& rt);
    void finish(Runtime& rt, std::size_t i);

    // One of this scene's steps, for the chosen phone, and what the tracker knows of it.
    struct Tracked {
        const NextStep* step;
        bool seen = false;           // has been due
        bool done = false;           // done, or passed by for good
        int buttonId = 0;            // a tap's button as last found, and how often its handler had run then
        long fired = 0;
        Vec3 lastAt{1e6f, 1e6f, 0};  // its object's place a frame ago
    };

    int scene_ = -1;
    double sceneStart_ = 0;
    std::vector<Tracked> steps_;
    std::vector<Due> due_;
    long progress_ = 0;
};

// The world point a finger acts on: the centre of the object's collider.
Vec3 actionPoint(GameObject& o);

}  // namespace pf
