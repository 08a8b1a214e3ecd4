// The game's help for a child on their own or on keys: the step tracker, the
// hint hand and the focus, run once a frame by a component on a kept object.
//
//   Guide& guide = Guide::attach(rt);   // once, after the first scene
//   Guide::of(rt)->focus.key(rt, PadKey::act, true);
#pragma once

#include "game/focus.hpp"
#include "game/hint_hand.hpp"
#include "game/step_tracker.hpp"
#include "platform/component.hpp"

namespace pf {

class Guide : public Script<Guide> {
public:
    static constexpr const char* kTypeName = "Guide";
    static inline const char* kObjectName = "Guide";

    static Guide& attach(Runtime& rt);
    static Guide* of(Runtime& rt);

    void update() override;

    StepTracker steps;
    HintHand hint;
    Focus focus;
};

}  // namespace pf
