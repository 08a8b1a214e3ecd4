/*
 * Carries out the single steps of a fade: pointer conversion, liveness lookup, zone test, tint,
 * sound and completion. The functions keep no state; the sound and completion steps take the
 * caller's LiveObjects, so their references are checked against one snapshot of the scene.
 */
#include "tools/fading.hpp"

#include <algorithm>

#include "platform/runtime.hpp"

namespace pf {

Vec3 pointerWorldAt(const Component& tool, float depth) {
    Vec2 p = tool.runtime().pointerScreen();
    return tool.runtime().camera().screenToWorld({p.x, p.y, depth});
}

LiveObjects::LiveObjects(const Component& tool) : objects_(tool.runtime().objects()) {}

GameObject* LiveObjects::operator()(GameObject* ref) const {
    if (!ref) return nullptr;
    // Compared by address only: the reference is never followed before it is found here.
    return std::find(objects_.begin(), objects_.end(), ref) != objects_.end() ? ref : nullptr;
}

void showCursor(const Component& tool, bool visible) {
    if (Cursor* cursor = tool.runtime().services().cursor) cursor->show(visible);
}

// With a local box from -2 to 2 and the sprite at x 5, the contact must lie between 4 and 6;
// exactly 4 or 6 is outside.
bool inSpriteZone(Vec3 contact, GameObject& sprite) {
    Vec3 s = sprite.position();
    Box l = sprite.sprite().localBounds();
    return contact.x > s.x + 0.5f * l.min.x && contact.y > s.y + 0.5f * l.min.y && contact.x < s.x + 0.5f * l.max.x &&
           contact.y < s.y + 0.5f * l.max.y;
}

// Alpha is not clamped: the last step of a fade passes 1, so 1.005 or -0.005 can arrive here.
void setAlpha(GameObject& sprite, float a) { sprite.sprite().color = {1, 1, 1, a}; }

float alphaOf(GameObject& sprite) { return sprite.sprite().color.a; }

void keepRubbingSound(const LiveObjects& live, GameObject* sound) {
    if (GameObject* s = live(sound)) {
        AudioSource& audio = s->audio();
        if (!audio.isPlaying()) audio.play();
    }
}

void completeFade(const Component& tool, const LiveObjects& live, GameObject* sound, GameObject* stars,
                  GameObject* target, const std::string& actionName, const MessageArg& arg) {
    if (GameObject* s = live(sound)) s->audio().stop();
    if (GameObject* s = live(stars)) s->particles().play();
    // Sent last, after the sound and the stars have been dealt with.
    if (GameObject* t = live(target); t && !actionName.empty()) tool.sendMessage(*t, actionName, arg);
}

}  // namespace pf
