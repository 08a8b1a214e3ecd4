/*
 * Hands out a fixed table: tap the camera button, then the home button.
 */
#include "game/next_steps.hpp"

namespace pf {

namespace {

constexpr NextStep kSteps[] = {
    {NextStep::tap, "Camera_Button"},
    {NextStep::tap, "Home_Button"},
};

}  // namespace

NextSteps finalNextSteps() { return kSteps; }

}  // namespace pf
