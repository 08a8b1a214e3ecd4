// The grown-ups' switches on the title menu, tap mode and one-switch scanning:
// a tap on one asks the grown-up gate, and only the gate's approval of its own
// request flips it. The app draws them, passes them the pointer and applies
// the flip to the game.
//
//   TapModeSwitch sw(gate, settings.tapMode);   // or (gate, settings.switchScan, TapModeSwitch::kOneSwitch)
//   if (sw.press(world)) ...;  sw.release(world);   // a tap asks the gate
//   if (sw.poll()) game.useTapMode(sw.on());         // once a frame
#pragma once

#include <string>

#include "app/core/gate.hpp"
#include "platform/math.hpp"

namespace pf {

class TapModeSwitch {
public:
    struct Kind {
        Vec2 at;              // its centre on the title menu
        Unlock unlocks;       // what it asks the gate for
        const char* request;
        const char* onSprite;
        const char* offSprite;
    };
    static constexpr Vec2 kAt{-5.85f, 3.15f};  // the title menu's top left corner
    static constexpr float kScale = 0.6f;      // common/tap_switch_on.svg and _off.svg, 150 x 80
    static constexpr Vec2 kHalfSize{1.5f * kScale / 2 + 0.1f, 0.8f * kScale / 2 + 0.1f};  // a little larger
    static constexpr Kind kTapMode{kAt, Unlock::tap_mode, "tap mode", "tap_switch_on", "tap_switch_off"};
    static constexpr Kind kOneSwitch{{-4.6f, 3.15f}, Unlock::switch_scan, "one switch", "scan_switch_on", "scan_switch_off"};

    TapModeSwitch(GrownUpGate& gate, bool on, const Kind& kind = kTapMode) : gate_(gate), kind_(kind), on_(on) {}

    static bool contains(Vec2 p) { return containsAt(kAt, p); }
    static bool containsAt(Vec2 at, Vec2 p);
    Vec2 at() const { return kind_.at; }
    bool on() const { return on_; }
    const char* sprite() const { return on_ ? kind_.onSprite : kind_.offSprite; }

    // True when the press lands on the switch: the pointer is then the switch's to its release.
    bool press(Vec2 world);
    // The release of a press the switch took; on the switch it asks the gate.
    void release(Vec2 world);
    bool asked() const { return asked_; }
    // Once the gate has closed after the switch asked: true when the grown-up let the flip through.
    bool poll();

private:
    GrownUpGate& gate_;
    Kind kind_;
    bool on_;
    bool pressed_ = false;
    bool asked_ = false;
};

}  // namespace pf
