#include "tools/drag_alpha_dec.hpp"

#include "platform/runtime.hpp"
#include "tools/fading.hpp"

namespace pf {

Vec2 DragAlphaDEC::setPosOnUP;

void DragAlphaDEC::settings(Fields<DragAlphaDEC>& f) {
    f.add("minX", &DragAlphaDEC::minX);
    f.add("minY", &DragAlphaDEC::minY);
    f.add("maxX", &DragAlphaDEC::maxX);
    f.add("maxY", &DragAlphaDEC::maxY);
    f.add("actionName", &DragAlphaDEC::actionName);
    f.add("spr", &DragAlphaDEC::spr);
    f.add("toolAnimation", &DragAlphaDEC::toolAnimation);
    f.add("sound", &DragAlphaDEC::sound);
    f.add("stars", &DragAlphaDEC::stars);
    f.add("targetObject", &DragAlphaDEC::targetObject);
}

void DragAlphaDEC::onPress() {
    gameObject().renderer().sortingOrder = 20;
    if (GameObject* s = LiveObjects(*this)(stars)) s->renderer().sortingOrder = 200;
    Vec3 p = gameObject().position();
    offset = p - pointerWorldAt(*this, screenPoint.z);
    showCursor(*this, false);
    setPosOnUP = {p.x, p.y};
    ActionDownEvent.raise();
}

void DragAlphaDEC::onDrag() {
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
            if (GameObject* s = live(spr)) setAlpha(*s, 1 - alphaVar);
        }
    }
    ActionMoveEvent.raise();
}

void DragAlphaDEC::onRelease() {
    gameObject().renderer().sortingOrder = 10;
    showCursor(*this, true);
    gameObject().setPosition({setPosOnUP.x, setPosOnUP.y, 0});
    ActionUpEvent.raise();
}

}  // namespace pf
