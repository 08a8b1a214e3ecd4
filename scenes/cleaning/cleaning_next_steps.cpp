#include "scenes/cleaning/cleaning_scene.hpp"

namespace pf {

namespace {

constexpr const char* kSmudges[] = {"Spot1", "Spot2", "Spot3", "Spot4", "Spot5"};
constexpr const char* kDrops[] = {"WaterDrops",  "WaterDrops1", "WaterDrops2", "WaterDrops3",
                                  "WaterDrops4", "WaterDrops5", "WaterDrops6"};

constexpr NextStep kSteps[] = {
    {NextStep::tap, "Box"},
    {NextStep::tap, "Cleaner_Button"},
    {NextStep::drag, "Cleaner", "Rect"},
    {NextStep::tap, "Towel_Button"},
    {NextStep::drag, "Towel", "Rect", 0, kSmudges},
    {NextStep::tap, "Dryer_Button"},
    {NextStep::drag, "Dryer", "Rect", 0, kDrops},
    {NextStep::tap, "Next_Button"},
};

}  // namespace

NextSteps cleaningNextSteps() { return kSteps; }

}  // namespace pf
