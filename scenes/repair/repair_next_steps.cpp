#include "game/phones.hpp"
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
};

}  // namespace

// Then the chosen phone's display and its power button, and on to the result.
std::vector<NextStep> repairNextSteps(std::span<const Phone> phones) {
    std::vector<NextStep> steps(std::begin(kSteps), std::end(kSteps));
    for (const Phone& p : phones)
        steps.push_back({.act = NextStep::drag, .object = p.display, .where = "Rect", .phone = p.id});
    for (const Phone& p : phones) steps.push_back({.act = NextStep::tap, .object = p.powerButton, .phone = p.id});
    steps.push_back({.act = NextStep::tap, .object = "Next_Button"});
    return steps;
}

}  // namespace pf
