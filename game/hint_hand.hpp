// A hand that shows a child who is stuck what to do next: after a spell of
// kIdleSeconds with no progress it taps on the button, or glides from the tool
// to where the tool works, again and again; it goes at the next progress (or
// as soon as a finger or the focus is at work) and comes back after the next
// idle spell.
//
//   hint.update(rt, tracker, busy);   // once a frame, after the tracker
//   hint.pointsAt();                  // the object the hand points at first, or empty
#pragma once

#include <string>

#include "game/overlay_sprite.hpp"
#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;
class StepTracker;

class HintHand {
public:
    static constexpr double kIdleSeconds = 6;
    static constexpr int kOrder = 9990;  // above the scene, below the demo's finger
    static inline const char* kObjectName = "HintHand";

    void update(Runtime& rt, const StepTracker& steps, bool busy);
    const std::string& pointsAt() const { return shownName_; }

private:
    void show(Runtime& rt, GameObject& on, GameObject* where);
    void hide();

    long progress_ = -1;
    double idleSince_ = 0;
    double shownAt_ = 0;
    int shownOn_ = 0;  // the object's id
    std::string shownName_;
    OverlaySprite hand_{kObjectName, "finger", kOrder};
};

}  // namespace pf
