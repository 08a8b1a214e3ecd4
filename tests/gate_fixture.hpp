// Driving the grown-up gate in tests: a tap, the two-second hold, an answer typed.
#pragma once

#include <string>

#include "app/core/gate.hpp"

namespace pf::gate_test {

constexpr float kStep = 1.0f / 60;

inline void steps(GrownUpGate& gate, int n) {
    for (int i = 0; i < n; ++i) gate.step(kStep);
}

inline void tap(GrownUpGate& gate, Vec2 at) {
    gate.press(at);
    gate.release(at);
}

// Holds the padlock for the full two seconds (120 steps) and lets go.
inline void holdLock(GrownUpGate& gate) {
    Vec2 lock = GrownUpGate::holdButton().centre;
    gate.press(lock);
    steps(gate, 120);
    gate.release(lock);
}

// Types the digits of n, then the tick.
inline void typeNumber(GrownUpGate& gate, int n) {
    for (char c : std::to_string(n)) tap(gate, GrownUpGate::keyButton(c - '0').centre);
    tap(gate, GrownUpGate::keyButton(GrownUpGate::kEnter).centre);
}

inline int wrongAnswer(const GrownUpGate& gate) { return gate.rightAnswer() + 1; }

// Holds the lock, then types the right answer or one more than it.
inline void answer(GrownUpGate& gate, bool right) {
    holdLock(gate);
    typeNumber(gate, right ? gate.rightAnswer() : wrongAnswer(gate));
}

}  // namespace pf::gate_test
