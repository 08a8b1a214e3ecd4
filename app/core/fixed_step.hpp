// The one game clock of the app: the game moves in fixed steps of 1/60 s, as
// many as the time that passed asks for, so "400 frames" is the same on every
// display. The window feeds it wall time; the headless runner and the demo step
// the same game frame by frame.
//
//   FixedStep clock;
//   for (int n = clock.due(elapsed); n > 0; --n) stepGame();
#pragma once

#include "platform/runtime.hpp"

namespace pf {

class FixedStep {
public:
    static constexpr double kStep = Runtime::kFrameSeconds;
    static constexpr int kMaxCatchUp = 4;

    // The steps due after elapsed more seconds; a loop too far behind drops the rest rather than spiral.
    int due(double elapsed) {
        owed_ += elapsed;
        int n = 0;
        for (; owed_ >= kStep && n < kMaxCatchUp; ++n) owed_ -= kStep;
        if (owed_ >= kStep) owed_ = 0;
        return n;
    }

private:
    double owed_ = 0;
};

}  // namespace pf
