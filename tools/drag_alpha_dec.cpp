/*
 * Binds the tool's settings to the names they are set by and defines the shared press position;
 * chk and alphaVar get no name, being progress made during play.
 */
#include "tools/drag_alpha_dec.hpp"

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

}  // namespace pf
