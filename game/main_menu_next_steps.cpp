/*
 * The title menu has a single step, a tap on Play_Button.
 */
#include "game/next_steps.hpp"

namespace pf {

namespace {

constexpr NextStep kSteps[] = {{NextStep::tap, "Play_Button"}};

}  // namespace

// The returned span points at static storage, so it stays valid after the call.
NextSteps mainMenuNextSteps() { return kSteps; }

}  // namespace pf
