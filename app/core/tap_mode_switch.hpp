// The grown-ups' switch for tap mode on the title menu: a tap on it asks the
// grown-up gate, and only the gate's approval of its own request flips it.
// The app draws it, passes it the pointer and applies the flip to the game.
//
//   TapModeSwitch sw(gate, settings.tapMode);
//   if (sw.press(world)) ...;  sw.release(world);   // a tap asks the gate
//   if (sw.poll()) game.useTapMode(sw.on());         // once a frame
#pragma once

#include <string>

#include "app/core/gate.hpp"
#include "platform/math.hpp"

namespace pf {

class TapModeSwitch {
public:
    static constexpr Vec2 kAt{-5.85f, 3.15f};  // the title menu's top left corner
    static constexpr float kScale = 0.6f;      // common/tap_switch_on.svg and _off.svg, 150 x 80
    static constexpr Vec2 kHalfSize{1.5f * kScale / 2 + 0.1f, 0.8f * kScale / 2 + 0.1f};  // a little larger
    static inline const std::string kRequest = "tap mode";

    TapModeSwitch(GrownUpGate& gate, bool on) : gate_(gate), on_(on) {}

    static bool contains(Vec2 p);
    bool on() const { return on_; }
    const char* sprite() const { return on_ ? "tap_switch_on" : "tap_switch_off"; }

    // True when the press lands on the switch: the pointer is then the switch's to its release.
    bool press(Vec2 world);
    // The release of a press the switch took; on the switch it asks the gate.
    void release(Vec2 world);
    bool asked() const { return asked_; }
    // Once the gate has closed after the switch asked: true when the grown-up let the flip through.
    bool poll();

private:
    GrownUpGate& gate_;
    bool on_;
    bool pressed_ = false;
    bool asked_ = false;
};

}  // namespace pf
