/*
 * Lists the taps and drags of the cleaning in playing order: each tool's button comes just before
 * the drag that uses the tool.
 */
#include "game/next_steps.hpp"

namespace pf {

namespace {

constexpr NextStep kSteps[] = {
    {NextStep::tap, "Box"},
    {NextStep::tap, "Cleaner_Button"},
    {NextStep::drag, "Cleaner", "Rect"},
    {NextStep::tap, "Towel_Button"},
    {NextStep::drag, "Towel", "Rect"},
    {NextStep::tap, "Dryer_Button"},
    {NextStep::drag, "Dryer", "Rect"},
    {NextStep::tap, "Next_Button"},
};

}  // namespace

NextSteps cleaningNextSteps() { return kSteps; }

}  // namespace pf
