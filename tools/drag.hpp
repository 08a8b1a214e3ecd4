// The one drag tool of the game. A scene script attaches it to a tool; the tool
// then follows the pointer with its grab offset, jumps back to where it was
// pressed when let go (a tool grabbed while it slid in and let go where it is
// not wholly in view then glides on to where its slide was taking it, so it is
// never left half off screen), and on every drag frame runs the game's rule for
// the tool's name in the current scene (each scene keeps its table beside it, e.g.
// scenes/cleaning/cleaning_rules). A rule that completes its tool calls finish(),
// which removes the component at the end of the frame; the rest of that drag
// frame still runs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/notifications.hpp"
#include "tools/fading.hpp"

namespace pf {

class Drag : public Script<Drag> {
public:
    static constexpr const char* kTypeName = "Drag";

    static Vec2 setPosOnUP;  // world x, y of the last pressed tool, shared by every Drag; the release returns there
    Vec3 screenPoint;        // never assigned: its z (0) is the depth of the pointer conversion
    Vec3 offset;             // tool position minus the pointer's world point, taken at each press
    Notifications ActionDownEvent;  // raised at the end of every press
    Notifications ActionMoveEvent;  // raised at the end of every drag frame
    Notifications ActionUpEvent;    // raised at the end of every release
    int CleanerCount = 0;           // drag frames spent inside the target box; never reset

    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    bool followsPointer() const override { return true; }

    // For the rules.
    // Strictly inside the renderer bounds of the named object (x and y only).
    bool inside(const std::string& objectName, Vec3 point) const;
    // Removes this component from its tool at the end of the frame.
    void finish();

    static constexpr float kIntoViewSeconds = 0.6f;  // the glide of a tool let go half off screen

private:
    void bringIntoView();

    std::optional<Vec3> slideTo_;  // where the tool was sliding to when pressed
};

// What a scene's drag tool does for one tool: every drag frame, and, when set, at its press and release.
struct DragRule {
    const char* tool;
    void (*drag)(Drag& tool, Vec3 dragPoint) = nullptr;
    void (*press)(Drag& tool) = nullptr;
    void (*release)(Drag& tool) = nullptr;
    int holdFrames = 0;  // drag frames the tool is held to finish; 0 for a tool that counts none
    // Where a drag frame leaves the tool instead of at the drag point; the tool is placed after its drag rule ran.
    void (*place)(Drag& tool, Vec3 dragPoint) = nullptr;
};

// Every scene's drag rules, one row per tool, by the scene's index in the flow, and the rows that hold in
// any scene (a scene's own row for a tool comes first). The game fills one at start and hands it to its
// scripts through the runtime's content (platform/content.hpp).
class DragRules {
public:
    // Setting a scene again replaces its rules.
    void set(int scene, std::vector<DragRule> rules) { byScene_[scene] = std::move(rules); }
    void setForEveryScene(std::vector<DragRule> rules) { everyScene_ = std::move(rules); }
    const DragRule* find(int scene, const std::string& tool) const;

private:
    std::map<int, std::vector<DragRule>> byScene_;
    std::vector<DragRule> everyScene_;
};

// The rule for a tool in the current scene of the component's runtime; null when it has none.
const DragRule* dragRuleFor(const Component& c, const std::string& tool);

// Sets the sprite's tint to (1, 1, 1, a - d).
void fadeStep(GameObject& object, float d);

}  // namespace pf
