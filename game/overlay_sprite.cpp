/*
 * Makes and removes the sprites drawn over the scene, which are kept so that a scene load does not
 * take them away.
 */
#include "game/overlay_sprite.hpp"

#include <string>

#include "platform/runtime.hpp"

namespace pf {

GameObject& createOverlaySprite(Runtime& rt, const char* name, const char* sprite, int sortingOrder) {
    GameObject& o = rt.createObject(name);
    rt.keep(o);
    Sprite& s = o.addSprite();
    s.collection = "common";
    rt.guard(std::string(name) + " art", [&] { s.setSprite(sprite); });
    o.addRenderer().sortingOrder = sortingOrder;
    return o;
}

// Takes the pointer by reference and nulls the caller's own copy, so a second call, or one on
// null, does nothing.
void destroyOverlay(GameObject*& object) {
    if (object && !object->destroyed()) object->runtime().destroy(*object);
    object = nullptr;
}

}  // namespace pf
