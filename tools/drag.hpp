// The one drag tool of the game. A scene script attaches it to a tool; the tool
// then follows the pointer with its grab offset, jumps back to where it was
// pressed when let go, and on every drag frame runs the rules of the current
// scene for the tool's name (tools/cleaning_rules, tools/repair_rules). A rule
// that completes its tool calls finish(), which removes the component at the
// end of the frame; the rest of that drag frame still runs.
#pragma once

#include <string>

#include "platform/component.hpp"
#include "platform/notifications.hpp"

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
    Vec3 pointerWorldPoint() const;
    // Strictly inside the renderer bounds of the named object (x and y only).
    bool inside(const std::string& objectName, Vec3 point) const;
    // Removes this component from its tool at the end of the frame.
    void finish();

private:
    void placeFinally(Vec3 dragPoint);
};

// Sets the sprite's tint to (1, 1, 1, a - d).
void fadeStep(GameObject& object, float d);
// Sets the sprite's tint to (1, 1, 1, a).
void setAlpha(GameObject& object, float a);
float alphaOf(GameObject& object);

}  // namespace pf
