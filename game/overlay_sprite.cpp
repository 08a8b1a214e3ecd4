/*
 * Makes a kept sprite object on demand and holds it by id, so repeated show() calls give back the
 * same object.
 */
#include "game/overlay_sprite.hpp"

#include <string>

#include "platform/runtime.hpp"

namespace pf {

GameObject* OverlaySprite::get() const { return rt_ ? rt_->objectById(id_) : nullptr; }

GameObject& OverlaySprite::show(Runtime& rt) {
    rt_ = &rt;
    if (GameObject* o = get()) return *o;
    GameObject& o = rt.createObject(name_);
    rt.keep(o);
    Sprite& s = o.addSprite();
    s.collection = "common";
    if (sprite_) rt.guard(std::string(name_) + " art", [&] { s.setSprite(sprite_); });
    o.addRenderer().sortingOrder = order_;
    id_ = o.id();
    return o;
}

void OverlaySprite::hide() {
    // get() finds an object only after show() has set rt_, so rt_ is not null here.
    if (GameObject* o = get()) rt_->destroy(*o);
    id_ = 0;
}

}  // namespace pf
