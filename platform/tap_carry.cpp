/*
 * Rewrites device pointer events so that a tool picked up by one tap stays pressed until a later
 * tap, or its own end, lets it go. A press chooses the action from what lies under it and whether
 * something is carried, and two flags decide what becomes of the release that follows. The frame
 * check ends a carry the runtime no longer holds. The tool is kept by id and looked up again, so
 * one that has left is found missing.
 */
#include "platform/tap_carry.hpp"

#include "platform/runtime.hpp"

namespace pf {

bool followsPointer(const GameObject& o) {
    for (const auto& c : o.components())
        if (!c->removed() && c->started() && c->followsPointer()) return true;
    return false;
}

namespace {

GameObject* byId(Runtime& rt, int id) {
    for (GameObject* o : rt.objects())
        if (o->id() == id) return o;
    return nullptr;
}

}  // namespace

void TapCarry::pickUp(GameObject& tool, Runtime& rt) {
    carried_ = tool.id();
    if (look_.glowCollection.empty() || !tool.trySprite()) return;
    glow_ = &rt.createObject("CarryGlow", &tool);
    Sprite& s = glow_->addSprite();
    s.collection = look_.glowCollection;
    if (!rt.guard("tap mode glow", [&] { s.setSprite(look_.glowSprite); })) return;
    // With glowSize 1.35, scale 1, a tool 2 wide and a glow sprite 4 wide, the x scale is 1.35 * 2
    // / 4 = 0.675.
    float k = look_.glowSize * tool.sprite().scale;
    Vec2 toolSize = tool.sprite().size();
    Vec2 glowSize = s.size();
    if (glowSize.x > 0 && glowSize.y > 0)
        glow_->setLocalScale({k * toolSize.x / glowSize.x, k * toolSize.y / glowSize.y, 1});
    int order = tool.tryRenderer() ? tool.tryRenderer()->sortingOrder : 0;
    glow_->addRenderer().sortingOrder = order - 1;
}

void TapCarry::putDown(Runtime& rt, Vec2 at, std::vector<PointerEvent>& out) {
    if (glow_ && !glow_->destroyed()) rt.destroy(*glow_);
    glow_ = nullptr;
    carried_ = 0;
    out.push_back({PointerKind::release, at, PointerSource::script});
}

void TapCarry::check(Runtime& rt, std::vector<PointerEvent>& out) {
    if (!carried_) return;
    GameObject* tool = byId(rt, carried_);
    if (tool && rt.pointerDown() && rt.pressedObject() == tool && followsPointer(*tool)) return;
    putDown(rt, rt.pointerScreen(), out);
}

void TapCarry::translate(const PointerEvent& e, Runtime& rt, std::vector<PointerEvent>& out) {
    switch (e.kind) {
    case PointerKind::move: out.push_back(e); return;
    case PointerKind::release:
        if (releaseIsPutDown_) {
            releaseIsPutDown_ = false;
            putDown(rt, e.screen, out);
        } else if (swallowRelease_) {
            swallowRelease_ = false;
        } else {
            out.push_back(e);
        }
        return;
    case PointerKind::press: break;
    }
    GameObject* hit = rt.objectAt(e.screen);
    if (!carried_) {
        // The runtime gets this press but not its lift, which leaves the pointer held down on the
        // tool.
        out.push_back(e);
        if (hit && followsPointer(*hit)) {
            pickUp(*hit, rt);
            swallowRelease_ = true;
        }
        return;
    }
    if (hit && hit->id() == carried_) {
        releaseIsPutDown_ = true;  // the tool goes down when the finger lifts
        return;
    }
    if (hit && hit->tryButton() && hit->tryButton()->enabled) {
        // Releases where the pointer was, not on the button, and before the press, since the
        // runtime still sees the pointer as down.
        putDown(rt, rt.pointerScreen(), out);
        out.push_back(e);
        return;
    }
    out.push_back({PointerKind::move, e.screen, e.source});
    swallowRelease_ = true;
}

}  // namespace pf
