#include "tools/fading.hpp"

#include "platform/runtime.hpp"

namespace pf {

Vec3 pointerWorldAt(const Component& tool, float depth) {
    Vec2 p = tool.runtime().pointerScreen();
    return tool.runtime().camera().screenToWorld({p.x, p.y, depth});
}

GameObject* liveRef(const Component& tool, GameObject* ref) {
    if (!ref) return nullptr;
    // Compared by address only among the living objects: a destroyed one's memory is never touched.
    for (GameObject* o : tool.runtime().objects())
        if (o == ref) return o;
    return nullptr;
}

void showCursor(const Component& tool, bool visible) {
    if (Cursor* cursor = tool.runtime().services().cursor) cursor->show(visible);
}

bool inSpriteZone(Vec3 contact, GameObject& sprite) {
    Vec3 s = sprite.position();
    Box l = sprite.sprite().localBounds();
    return contact.x > s.x + 0.5f * l.min.x && contact.y > s.y + 0.5f * l.min.y && contact.x < s.x + 0.5f * l.max.x &&
           contact.y < s.y + 0.5f * l.max.y;
}

void setFadeAlpha(GameObject& sprite, float a) { sprite.sprite().color = {1, 1, 1, a}; }

void keepRubbingSound(const Component& tool, GameObject* sound) {
    if (GameObject* s = liveRef(tool, sound)) {
        AudioSource& audio = s->audio();
        if (!audio.isPlaying()) audio.play();
    }
}

void completeFade(const Component& tool, GameObject* sound, GameObject* stars, GameObject* target,
                  const std::string& actionName, const MessageArg& arg) {
    if (GameObject* s = liveRef(tool, sound)) s->audio().stop();
    if (GameObject* s = liveRef(tool, stars)) s->particles().play();
    if (GameObject* t = liveRef(tool, target); t && !actionName.empty()) tool.sendMessage(*t, actionName, arg);
}

}  // namespace pf
