/*
 * Keeps one Guide on a kept object, found again by name, and runs its three helpers each frame on
 * the same step list.
 */
#include "game/guide.hpp"

#include "platform/runtime.hpp"

namespace pf {

Guide& Guide::attach(Runtime& rt) {
    if (Guide* g = of(rt)) return *g;
    GameObject& o = rt.createObject(kObjectName);
    rt.keep(o);
    return o.add<Guide>();
}

Guide* Guide::of(Runtime& rt) {
    GameObject* o = rt.tryFind(kObjectName);
    return o ? o->tryGet<Guide>() : nullptr;
}

void Guide::update() {
    Runtime& rt = runtime();
    // The order matters: focus and hint both read the steps refreshed here, and the hint's busy
    // flag takes carrying() as the focus has just left it.
    steps.update(rt);
    focus.update(rt, steps);
    hint.update(rt, steps, rt.pointerDown() || focus.carrying());
}

}  // namespace pf
