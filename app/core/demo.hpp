// The game playing itself, for a parent to watch before handing it over.
//
//   DemoPlayer demo(runtime);
//   every frame: demo.beforeFrame(); runtime.frame();
//
// A finger (a kept sprite drawn above everything) glides to each button and
// tool and presses, drags and releases through the same pointer queue a real
// finger fills, so the game cannot tell the difference. Each scene has a list
// of steps; a step waits until its object is ready (shown, enabled, at rest),
// and gives up after a while with one log line, so a changed scene never hangs
// the demo. Rounds take the game's phones in turn.
#pragma once

#include <string>
#include <vector>

#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;
struct Phone;

struct DemoStep {
    enum Kind { tap, drag, pause };
    Kind kind;
    std::string object;  // "Name", or "@Handler" for the button bound to that handler
    std::string target;  // drag: the object whose bounds the tool is rubbed over
    float seconds = 0;   // pause: how long; drag: at most how long to rub (it stops when the tool is done)
    bool ifShown = false;  // tap: only when its object is ready at once (the album's home key, when it is open)
};

class DemoPlayer {
public:
    explicit DemoPlayer(Runtime& rt, int rounds = 0);  // rounds 0: for ever
    // Picks the scene up from whatever state someone else left it in: when the next step is not
    // ready, a later one that is goes first (the steps already done are never ready again).
    void finishFromAnyState(bool on) { resume_ = on; }
    ~DemoPlayer();
    DemoPlayer(const DemoPlayer&) = delete;
    DemoPlayer& operator=(const DemoPlayer&) = delete;

    // Pushes this frame's pointer events; call before every frame.
    void beforeFrame();
    // All rounds played and back on the title menu.
    bool finished() const { return finished_; }
    int round() const { return round_; }
    // Index of the step under way in the current scene's list.
    std::size_t step() const { return step_; }
    // The current scene's steps, for the phone of this round.
    const std::vector<DemoStep>& steps() const { return steps_; }
    // The steps of a scene for a phone (none for the phone choice and the repair without one).
    static std::vector<DemoStep> stepsFor(int scene, const Phone* phone);

private:
    enum class Phase { wait, glide, hold, lift };
    void startScene(int scene);
    void advance();
    bool ready(const DemoStep& s);
    bool skipToReadyStep();
    GameObject* resolve(const std::string& name) const;
    Vec3 rubPoint(GameObject& target) const;
    void pointer(int kind, Vec3 world);
    void showFinger();

    Runtime& rt_;
    int rounds_;
    int round_ = 0;
    int scene_ = -1;
    double sceneStart_ = 0;
    bool finished_ = false;
    bool resume_ = false;
    std::vector<DemoStep> steps_;
    std::size_t step_ = 0;
    Phase phase_ = Phase::wait;
    double phaseStart_ = 0;
    Vec3 from_, to_;
    Vec3 finger_;
    bool down_ = false;
    GameObject* fingerObject_ = nullptr;
};

}  // namespace pf
