#include "tools/drag_alpha_in.hpp"

#include "platform/runtime.hpp"
#include "tools/fading.hpp"

namespace pf {

void DragAlphaIN::settings(Fields<DragAlphaIN>& f) {
    f.add("minX", &DragAlphaIN::minX);
    f.add("minY", &DragAlphaIN::minY);
    f.add("maxX", &DragAlphaIN::maxX);
    f.add("maxY", &DragAlphaIN::maxY);
    f.add("actionName", &DragAlphaIN::actionName);
    f.add("spr", &DragAlphaIN::spr);
    f.add("sound", &DragAlphaIN::sound);
    f.add("stars", &DragAlphaIN::stars);
    f.add("targetObject", &DragAlphaIN::targetObject);
}

void DragAlphaIN::onPress() {
    offset = gameObject().position() - pointerWorldAt(*this, screenPoint.z);
    showCursor(*this, false);
    ActionDownEvent.raise();
}

void DragAlphaIN::onDrag() {
    gameObject().setPosition(pointerWorldAt(*this, screenPoint.z) + offset);
    Vec3 p = gameObject().position();
    LiveObjects live(*this);
    if (p.x > minX && p.y > minY && p.x < maxX && p.y < maxY && !chk) {
        if (alphaVar > 1) {
            chk = true;
            completeFade(*this, live, sound, stars, targetObject, actionName);
        } else {
            alphaVar += 0.005f;
            keepRubbingSound(live, sound);
            if (GameObject* s = live(spr)) setAlpha(*s, alphaVar);
        }
    }
    ActionMoveEvent.raise();
}

void DragAlphaIN::onRelease() {
    showCursor(*this, true);
    ActionUpEvent.raise();
}

}  // namespace pf
