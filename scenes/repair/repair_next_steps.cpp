#include "scenes/repair/repair_scene.hpp"

namespace pf {

namespace {

// The four jacks come out together and go in any order; the meter's wire is tapped twice,
// before the jumper and before the new display.
constexpr NextStep kSteps[] = {
    {.act = NextStep::tap, .object = "Box"},
    {.act = NextStep::tap, .object = "jeck_button"},
    {.act = NextStep::drag, .object = "Jeck", .where = "Rect"},
    {.act = NextStep::drag, .object = "Jeck1", .where = "Rect"},
    {.act = NextStep::drag, .object = "Jeck2", .where = "Rect"},
    {.act = NextStep::drag, .object = "Jeck3", .where = "Rect"},
    {.act = NextStep::tap, .object = "Laser_Button"},
    {.act = NextStep::drag, .object = "Laser", .where = "Rect"},
    {.act = NextStep::tap, .object = "Plass_Button"},
    {.act = NextStep::drag, .object = "Plass", .where = "Rect"},
    {.act = NextStep::tap, .object = "Wire1"},
    {.act = NextStep::drag, .object = "jumper", .where = "Rect"},
    {.act = NextStep::tap, .object = "Wire1"},
    {.act = NextStep::drag, .object = "LcdMobile1", .where = "Rect", .phone = 1},
    {.act = NextStep::drag, .object = "LcdMobile2", .where = "Rect", .phone = 2},
    {.act = NextStep::tap, .object = "On_Button", .phone = 1},
    {.act = NextStep::tap, .object = "On_Button1", .phone = 2},
    {.act = NextStep::tap, .object = "Next_Button"},
};

}  // namespace

NextSteps repairNextSteps() { return kSteps; }

}  // namespace pf
