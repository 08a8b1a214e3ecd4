/*
 * Moves a pressed tool with the pointer and runs the rule found for its name in the current scene
 * at press, drag and release. The press stores the grab offset, the return point and any slide's
 * destination, so it has to come before the drag and release that read them. The release puts the
 * tool back, then glides it into view if part sticks out.
 */
#include "tools/drag.hpp"

#include "platform/content.hpp"
#include "platform/runtime.hpp"

namespace pf {

Vec2 Drag::setPosOnUP;

namespace {

// How far the span [lo, hi] must move to lie within [-half, half]: 0 when it does, or when it is wider.
float intoView(float lo, float hi, float half) {
    if (lo < -half && hi > half) return 0;
    // With half 5, a span from -6 to -4 gives 1, which brings its low edge to -5.
    if (lo < -half) return -half - lo;
    if (hi > half) return half - hi;
    return 0;
}

}  // namespace

const DragRule* DragRules::find(int scene, const std::string& tool) const {
    if (auto it = byScene_.find(scene); it != byScene_.end())
        for (const DragRule& rule : it->second)
            if (tool == rule.tool) return &rule;
    // Reached only when the scene has no row for this tool, so a scene's own row wins.
    for (const DragRule& rule : everyScene_)
        if (tool == rule.tool) return &rule;
    return nullptr;
}

const DragRule* dragRuleFor(const Component& c, const std::string& tool) {
    const ContentShelf* content = c.runtime().content();
    const DragRules* rules = content ? content->find<DragRules>() : nullptr;
    return rules ? rules->find(c.runtime().currentScene(), tool) : nullptr;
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
    // Comes last, so it measures the place left by the rule and the listeners.
    bringIntoView();
}

void Drag::bringIntoView() {
    GameObject& tool = gameObject();
    if (removed() || !tool.tryRenderer()) return;
    Box b = tool.renderer().bounds();
    Vec3 shift{intoView(b.min.x, b.max.x, Camera::kHalfWidth), intoView(b.min.y, b.max.y, Camera::kHalfHeight), 0};
    if (shift.x == 0 && shift.y == 0) return;
    // An interrupted slide's destination takes precedence over the smallest shift that would fit
    // the tool in view.
    Vec3 to = slideTo_ ? *slideTo_ : tool.position() + shift;
    tween(tool).moveTo({.x = to.x, .y = to.y}).time(kIntoViewSeconds).ease(Easing::easeOutQuad);
}

void Drag::onDrag() {
    Vec3 dragPoint = pointerWorldAt(*this, screenPoint.z) + offset;
    const DragRule* rule = dragRuleFor(*this, gameObject().name());
    // Runs before the placing below, so the rule starts with the tool still where it was before
    // this frame's move.
    if (rule && rule->drag) rule->drag(*this, dragPoint);
    if (rule && rule->place)
        rule->place(*this, dragPoint);
    else
        gameObject().setPosition(dragPoint);
    ActionMoveEvent.raise();
}

void fadeStep(GameObject& object, float d) { setAlpha(object, object.sprite().color.a - d); }

}  // namespace pf
