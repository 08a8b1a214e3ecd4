#include "game/next_steps.hpp"

namespace pf {

namespace {

// The four jacks come out together and go in any order; the meter's wire is tapped twice,
// before the jumper and before the new display.
constexpr NextStep kSteps[] = {
    {NextStep::tap, "Box"},
    {NextStep::tap, "jeck_button"},
    {NextStep::drag, "Jeck", "Rect"},
    {NextStep::drag, "Jeck1", "Rect"},
    {NextStep::drag, "Jeck2", "Rect"},
    {NextStep::drag, "Jeck3", "Rect"},
    {NextStep::tap, "Laser_Button"},
    {NextStep::drag, "Laser", "Rect"},
    {NextStep::tap, "Plass_Button"},
    {NextStep::drag, "Plass", "Rect"},
    {NextStep::tap, "Wire1"},
    {NextStep::drag, "jumper", "Rect"},
    {NextStep::tap, "Wire1"},
    {NextStep::drag, "LcdMobile1", "Rect", 1},
    {NextStep::drag, "LcdMobile2", "Rect", 2},
    {NextStep::tap, "On_Button", nullptr, 1},
    {NextStep::tap, "On_Button1", nullptr, 2},
    {NextStep::tap, "Next_Button"},
};

}  // namespace

NextSteps repairNextSteps() { return kSteps; }

}  // namespace pf
