/*
 * Moves a scene's tool buttons as a group and opens the box they come from. Afterwards toolOut and
 * toolWorkDone raise and lower one flag on a single button, around its tool's work.
 */
#include "scenes/tool_box.hpp"

#include "platform/runtime.hpp"

namespace pf {

void moveToolButtons(const Component& scene, std::span<const ToolSlot> slots, float x, float time, Easing easing) {
    for (const ToolSlot& s : slots) scene.tween(scene.find(s.button)).moveTo({.x = x, .y = s.y}).time(time).ease(easing);
}

void openToolBox(const Component& scene, std::span<const ToolSlot> slots) {
    moveToolButtons(scene, slots, 4.06f, 2.5f, Easing::easeOutBounce);
    GameObject& box = scene.find("Box");
    // A tween still running on the box could scale it up again after it is hidden below.
    scene.stopTweens(box);
    scene.find("Gearparticles").particles().play();
    scene.find("StarsSound").audio().play();
    // Needs at least one slot.
    scene.find(slots.front().button).button().enabled = true;
    box.setLocalScale({0, 0, 0});
    scene.find("Box1").setLocalScale({1, 1, 1});
}

void toolOut(const Component& scene, const char* button) { scene.find(button).button().working = true; }

void toolWorkDone(const Component& scene, const char* button) { scene.find(button).button().working = false; }

}  // namespace pf
