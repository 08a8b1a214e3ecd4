// The one implementation of the four fading tools (DragAlphaDEC, DragAlphaIN,
// DragAlphaDECMulti, DragAlphaINCMulti). Each is its fields, its settings, a
// FadeStyle and its sprites as FadeSlots; this base follows the pointer with the
// grab offset and runs every slot's fade on each drag frame:
//   a slot whose contact is in its zone moves one step further (the rubbing sound
//   kept going, the alpha written as the progress or 1 minus it); once its progress
//   is past 1, its next frame in the zone completes it (the sound stops, the stars
//   play, the target gets actionName) and it never runs again.
#pragma once

#include "platform/component.hpp"
#include "platform/notifications.hpp"
#include "platform/runtime.hpp"
#include "tools/fading.hpp"

namespace pf {

// Where a tool returns to when let go.
enum class FadeReturn { stays, world, local };

struct FadeStyle {
    bool raisedWhileHeld = false;  // draws at order 20 while held and 10 once let go
    bool starsOnTop = false;       // the stars draw at order 200 from the press on
    FadeReturn returns = FadeReturn::stays;  // to the x, y of its last press
    // Contact is the tool's own position strictly inside its box (minX .. maxY), whether or not
    // the sprite is set; or else a contact object inside the central half of the sprite's box.
    bool boxed = false;
};

struct FadeSlot {
    GameObject* sprite;
    bool* done;
    float* progress;
    float step;
    bool fadesIn = false;        // alpha = progress, or else 1 - progress
    bool touchedByRect = false;  // unboxed: the contact object is rectSpr's, or else the tool itself
    bool carriesSprite = false;  // its completion message carries its sprite
};

template <class T>
class FadingTool : public Script<T> {
public:
    Vec3 screenPoint;               // never assigned: its z (0) is the depth of the pointer conversion
    Vec3 offset;                    // tool position minus the pointer's world point, taken at each press
    Notifications ActionDownEvent;  // raised at the end of every press
    Notifications ActionMoveEvent;  // raised at the end of every drag frame
    Notifications ActionUpEvent;    // raised at the end of every release

    bool followsPointer() const override { return true; }

    void onPress() override {
        T& self = static_cast<T&>(*this);
        GameObject& tool = this->gameObject();
        if (T::kStyle.raisedWhileHeld) tool.renderer().sortingOrder = 20;
        if (T::kStyle.starsOnTop)
            if (GameObject* s = LiveObjects(*this)(self.stars)) s->renderer().sortingOrder = 200;
        offset = tool.position() - pointerWorldAt(*this, screenPoint.z);
        showCursor(*this, false);
        if constexpr (T::kStyle.returns != FadeReturn::stays) {
            Vec3 p = T::kStyle.returns == FadeReturn::world ? tool.position() : tool.localPosition();
            self.setPosOnUP = {p.x, p.y};
        }
        self.held(true);
        ActionDownEvent.raise();
    }

    void onDrag() override {
        T& self = static_cast<T&>(*this);
        this->gameObject().setPosition(pointerWorldAt(*this, screenPoint.z) + offset);
        LiveObjects live(*this);
        for (int k = 0; k < T::kSprites; ++k) fade(self.slot(k), live);
        ActionMoveEvent.raise();
    }

    void onRelease() override {
        T& self = static_cast<T&>(*this);
        GameObject& tool = this->gameObject();
        if (T::kStyle.raisedWhileHeld) tool.renderer().sortingOrder = 10;
        if constexpr (T::kStyle.returns == FadeReturn::world) tool.setPosition({self.setPosOnUP.x, self.setPosOnUP.y, 0});
        if constexpr (T::kStyle.returns == FadeReturn::local)
            tool.setLocalPosition({self.setPosOnUP.x, self.setPosOnUP.y, 0});
        self.held(false);
        showCursor(*this, true);
        ActionUpEvent.raise();
    }

    // What the tool starts while it is held; none by default.
    void held(bool) {}

private:
    bool inContact(const FadeSlot& slot, const LiveObjects& live, GameObject* sprite) {
        T& self = static_cast<T&>(*this);
        if constexpr (T::kStyle.boxed) {
            Vec3 p = this->gameObject().position();
            return p.x > self.minX && p.y > self.minY && p.x < self.maxX && p.y < self.maxY;
        } else {
            GameObject* contact = slot.touchedByRect ? live(self.rectSpr) : &this->gameObject();
            return sprite && contact && inSpriteZone(contact->position(), *sprite);
        }
    }

    void fade(const FadeSlot& slot, const LiveObjects& live) {
        T& self = static_cast<T&>(*this);
        GameObject* sprite = live(slot.sprite);
        if (!inContact(slot, live, sprite) || *slot.done) return;
        if (*slot.progress > 1) {
            *slot.done = true;
            MessageArg arg;
            if (slot.carriesSprite && sprite) arg = &sprite->sprite();
            completeFade(*this, live, self.sound, self.stars, self.targetObject, self.actionName, arg);
            return;
        }
        *slot.progress += slot.step;
        keepRubbingSound(live, self.sound);
        if (sprite) setAlpha(*sprite, slot.fadesIn ? *slot.progress : 1 - *slot.progress);
    }
};

}  // namespace pf
