// A hand that shows a child who is stuck what to do next: after a spell of
// kIdleSeconds with no progress it taps on the button, or glides from the tool
// to where the tool works carrying a faint copy of it, again and again; it goes
// at the next progress (or as soon as a finger or the focus is at work) and
// comes back after the next idle spell. Where the focus ring shows, the hand
// goes beneath it.
//
//   hint.update(rt, tracker, busy);   // once a frame, after the tracker
//   hint.pointsAt();                  // the object the hand points at first, or empty
//   hint.trip();                      // where its trip starts and ends, while it shows
//
// A trip ends over the first of the step's places still showing (the next
// smudge for the towel), or over where the tool works.
#pragma once

#include <optional>
#include <string>

#include "game/overlay_sprite.hpp"
#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;
class StepTracker;

struct NextStep;

class HintHand {
public:
    struct Trip {
        Vec3 from, to;  // world points; the same point for a tap
    };

    static constexpr double kIdleSeconds = 6;
    static constexpr int kOrder = 9980;  // above the scene, below the focus ring and the demo's finger
    static inline const char* kObjectName = "HintHand";
    static inline const char* kToolCopyName = "HintTool";
    static constexpr float kToolCopyAlpha = 0.4f;

    void update(Runtime& rt, const StepTracker& steps, bool busy);
    const std::string& pointsAt() const { return shownName_; }
    const std::optional<Trip>& trip() const { return trip_; }

private:
    void show(Runtime& rt, GameObject& on, const NextStep& step);
    void carryCopy(Runtime& rt, GameObject& tool, Vec3 tip);
    void hide();

    long progress_ = -1;
    double idleSince_ = 0;
    double shownAt_ = 0;
    int shownOn_ = 0;  // the object's id
    std::string shownName_;
    std::optional<Trip> trip_;
    OverlaySprite hand_{kObjectName, "finger", kOrder};
    OverlaySprite toolCopy_{kToolCopyName, nullptr, kOrder - 1};
};

}  // namespace pf
