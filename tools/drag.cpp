#include "tools/drag.hpp"

#include "game/scene_flow.hpp"
#include "platform/runtime.hpp"
#include "tools/cleaning_rules.hpp"
#include "tools/repair_rules.hpp"

namespace pf {

Vec2 Drag::setPosOnUP;

namespace {

// Objects of these names do not follow the pointer: their x is pinned to a
// constant while it lies in a band, and their y stays.
struct PinnedPlacement {
    const char* name;
    float minX, maxX;  // the band, exclusive
    float pinnedX;
};

constexpr PinnedPlacement kPinned[] = {
    {"Layer", 0.573f, 1.103f, 1.048357f},
    {"Layer1", 0.163f, 1.249f, 1.2f},
    {"Layer2", 0.41f, 1.37f, 1.148204f},
};

bool inScene(const Component& c, SceneId id) { return c.runtime().currentScene() == static_cast<int>(id); }

}  // namespace

Vec3 Drag::pointerWorldPoint() const {
    Vec2 p = runtime().pointerScreen();
    return runtime().camera().screenToWorld({p.x, p.y, screenPoint.z});
}

bool Drag::inside(const std::string& objectName, Vec3 point) const {
    Box b = find(objectName).renderer().bounds();
    return b.min.x < point.x && point.x < b.max.x && b.min.y < point.y && point.y < b.max.y;
}

void Drag::finish() { gameObject().remove(*this); }

void Drag::onPress() {
    Vec3 p = gameObject().position();
    offset = p - pointerWorldPoint();
    setPosOnUP = {p.x, p.y};
    if (inScene(*this, SceneId::Cleaning_Scene)) pressCleaningTool(*this);
    ActionDownEvent.raise();
}

void Drag::onRelease() {
    gameObject().setPosition({setPosOnUP.x, setPosOnUP.y, 0});
    if (inScene(*this, SceneId::Cleaning_Scene)) releaseCleaningTool(*this);
    ActionUpEvent.raise();
}

void Drag::onDrag() {
    Vec3 dragPoint = pointerWorldPoint() + offset;
    if (inScene(*this, SceneId::Cleaning_Scene)) runCleaningRules(*this, dragPoint);
    if (inScene(*this, SceneId::Repair_Scene)) runRepairRules(*this, dragPoint);
    placeFinally(dragPoint);
    ActionMoveEvent.raise();
}

void Drag::placeFinally(Vec3 dragPoint) {
    const std::string& name = gameObject().name();
    for (const PinnedPlacement& row : kPinned) {
        if (name != row.name) continue;
        if (name == "Layer") find("Hand").setLocalScale({0, 0, 0});
        float x = find(row.name).position().x;
        if (x > row.minX && x < row.maxX) gameObject().setPosition({row.pinnedX, gameObject().position().y, 0});
        return;
    }
    gameObject().setPosition(dragPoint);
}

void fadeStep(GameObject& object, float d) { setAlpha(object, object.sprite().color.a - d); }

void setAlpha(GameObject& object, float a) { object.sprite().color = {1, 1, 1, a}; }

float alphaOf(GameObject& object) { return object.sprite().color.a; }

}  // namespace pf
