#include "game/next_steps.hpp"

namespace pf {

namespace {

// Either phone will do; the white one is shown first.
constexpr NextStep kSteps[] = {
    {.act = NextStep::tap, .object = "Mobile1"},
    {.act = NextStep::tap, .object = "Mobile2"},
    {.act = NextStep::tap, .object = "Next_Button"},
};

}  // namespace

NextSteps selectionNextSteps() { return kSteps; }

}  // namespace pf
