#include "tools/drag.hpp"

#include <map>

#include "platform/runtime.hpp"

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

std::map<int, std::span<const DragRule>>& rulesByScene() {
    static std::map<int, std::span<const DragRule>> rules;
    return rules;
}

// How far the span [lo, hi] must move to lie within [-half, half]: 0 when it does, or when it is wider.
float intoView(float lo, float hi, float half) {
    if (lo < -half && hi > half) return 0;
    if (lo < -half) return -half - lo;
    if (hi > half) return half - hi;
    return 0;
}

}  // namespace

bool registerDragRules(int scene, std::span<const DragRule> rules) {
    rulesByScene()[scene] = rules;
    return true;
}

const DragRule* dragRuleFor(const Component& c, const std::string& tool) {
    auto it = rulesByScene().find(c.runtime().currentScene());
    if (it == rulesByScene().end()) return nullptr;
    for (const DragRule& rule : it->second)
        if (tool == rule.tool) return &rule;
    return nullptr;
}

bool Drag::inside(const std::string& objectName, Vec3 point) const {
    Box b = find(objectName).renderer().bounds();
    return b.min.x < point.x && point.x < b.max.x && b.min.y < point.y && point.y < b.max.y;
}

void Drag::finish() { gameObject().remove(*this); }

void Drag::onPress() {
    Vec3 p = gameObject().position();
    offset = p - pointerWorldAt(*this, screenPoint.z);
    setPosOnUP = {p.x, p.y};
    slideTo_ = runtime().tweens().moveDestination(gameObject());
    if (const DragRule* rule = dragRuleFor(*this, gameObject().name()); rule && rule->press) rule->press(*this);
    ActionDownEvent.raise();
}

void Drag::onRelease() {
    gameObject().setPosition({setPosOnUP.x, setPosOnUP.y, 0});
    if (const DragRule* rule = dragRuleFor(*this, gameObject().name()); rule && rule->release) rule->release(*this);
    ActionUpEvent.raise();
    bringIntoView();
}

void Drag::bringIntoView() {
    GameObject& tool = gameObject();
    if (removed() || !tool.tryRenderer()) return;
    Box b = tool.renderer().bounds();
    Vec3 shift{intoView(b.min.x, b.max.x, Camera::kHalfWidth), intoView(b.min.y, b.max.y, Camera::kHalfHeight), 0};
    if (shift.x == 0 && shift.y == 0) return;
    Vec3 to = slideTo_ ? *slideTo_ : tool.position() + shift;
    tween(tool).moveTo({.x = to.x, .y = to.y}).time(kIntoViewSeconds).ease(Easing::easeOutQuad);
}

void Drag::onDrag() {
    Vec3 dragPoint = pointerWorldAt(*this, screenPoint.z) + offset;
    if (const DragRule* rule = dragRuleFor(*this, gameObject().name())) rule->drag(*this, dragPoint);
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

}  // namespace pf
