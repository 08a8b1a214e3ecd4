#include "game/next_steps.hpp"

namespace pf {

namespace {

// Either phone will do; the white one is shown first.
constexpr NextStep kSteps[] = {
    {NextStep::tap, "Mobile1"},
    {NextStep::tap, "Mobile2"},
    {NextStep::tap, "Next_Button"},
};

}  // namespace

NextSteps selectionNextSteps() { return kSteps; }

}  // namespace pf
