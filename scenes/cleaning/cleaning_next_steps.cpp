/*
 * Holds the cleaning's taps and drags, in order, as a constant table that cleaningNextSteps()
 * hands out.
 */
#include "scenes/cleaning/cleaning_scene.hpp"

namespace pf {

namespace {

constexpr const char* kSmudges[] = {"Spot1", "Spot2", "Spot3", "Spot4", "Spot5"};
constexpr const char* kDrops[] = {"WaterDrops",  "WaterDrops1", "WaterDrops2", "WaterDrops3",
                                  "WaterDrops4", "WaterDrops5", "WaterDrops6"};

// The order follows cleaning_rules, where each finished tool brings on the next button; a change
// to the order or the object names there must be made here too.
constexpr NextStep kSteps[] = {
    {.act = NextStep::tap, .object = "Box"},
    {.act = NextStep::tap, .object = "Cleaner_Button"},
    {.act = NextStep::drag, .object = "Cleaner", .where = "Rect"},
    {.act = NextStep::tap, .object = "Towel_Button"},
    {.act = NextStep::drag, .object = "Towel", .where = "Rect", .places = kSmudges},
    {.act = NextStep::tap, .object = "Dryer_Button"},
    {.act = NextStep::drag, .object = "Dryer", .where = "Rect", .places = kDrops},
    {.act = NextStep::tap, .object = "Next_Button"},
};

}  // namespace

NextSteps cleaningNextSteps() { return kSteps; }

}  // namespace pf
