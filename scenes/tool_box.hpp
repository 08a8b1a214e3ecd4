// The tool box the cleaning and repair scenes open first. Its tap sends the
// tool buttons to their slots at x = 4.06, plays the gears and the stars sound,
// swaps the closed box "Box" for the open "Box1" and enables the first button.
#pragma once

#include <span>

#include "platform/component.hpp"
#include "platform/easing.hpp"

namespace pf {

struct ToolSlot {
    const char* button;
    float y;
};

// Moves every slot's button to x, at its slot's y.
void moveToolButtons(const Component& scene, std::span<const ToolSlot> slots, float x, float time, Easing easing);
void openToolBox(const Component& scene, std::span<const ToolSlot> slots);
// A tool button whose tool is out shows it chosen while the tool works, and its tick once that work is done.
void toolOut(const Component& scene, const char* button);
void toolWorkDone(const Component& scene, const char* button);

}  // namespace pf
