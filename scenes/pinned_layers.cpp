/*
 * Gives three named objects one shared place function, pin(), which picks its numbers from kPinned
 * by the dragged object's name.
 */
#include "scenes/pinned_layers.hpp"

#include <string>

#include "platform/object.hpp"

namespace pf {

namespace {

struct PinnedPlacement {
    const char* name;
    float minX, maxX;  // the band, exclusive
    float pinnedX;
    const char* hides;  // hidden at every drag frame; null for none
};

// Each pinnedX lies inside its own band, so an object already pinned gets the same x again on the
// next call.
constexpr PinnedPlacement kPinned[] = {
    {.name = "Layer", .minX = 0.573f, .maxX = 1.103f, .pinnedX = 1.048357f, .hides = "Hand"},
    {.name = "Layer1", .minX = 0.163f, .maxX = 1.249f, .pinnedX = 1.2f, .hides = nullptr},
    {.name = "Layer2", .minX = 0.41f, .maxX = 1.37f, .pinnedX = 1.148204f, .hides = nullptr},
};

void pin(Drag& tool, Vec3) {
    GameObject& o = tool.gameObject();
    for (const PinnedPlacement& row : kPinned) {
        if (o.name() != row.name) continue;
        if (row.hides) tool.find(row.hides).setLocalScale({0, 0, 0});
        float x = tool.find(row.name).position().x;
        // "Layer" at x 0.8 moves to 1.048357, while at exactly 1.103 it is left alone; pinning
        // also sets z to 0.
        if (x > row.minX && x < row.maxX) o.setPosition({row.pinnedX, o.position().y, 0});
        return;
    }
}

}  // namespace

std::vector<DragRule> pinnedLayerRules() {
    std::vector<DragRule> rules;
    for (const PinnedPlacement& row : kPinned) rules.push_back({.tool = row.name, .place = pin});
    return rules;
}

}  // namespace pf
