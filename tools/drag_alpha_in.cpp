/*
 * Ties the scene's setting names to the tool's fields; the fade progress and its completed flag
 * are not offered here, so they begin at their defaults.
 */
#include "tools/drag_alpha_in.hpp"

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

}  // namespace pf
