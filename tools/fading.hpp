// The steps the fading tools share (their one implementation is
// tools/fading_tool.hpp), and the tint every script writes.
//
//   LiveObjects live(*this);                        // once per hook
//   GameObject* s = live(sound);                    // null when unset or gone
//   if (inSpriteZone(contact, *sprite)) ...         // the central half of its box
//   completeFade(*this, live, sound, stars, targetObject, actionName);
#pragma once

#include <string>
#include <vector>

#include "platform/component.hpp"

namespace pf {

class GameObject;

// The pointer's screen position turned into a world point at the given depth.
Vec3 pointerWorldAt(const Component& tool, float depth);
// The objects alive when a hook begins, to tell whether a reference set in the
// scene still points at one; a destroyed object's memory is never touched.
class LiveObjects {
public:
    explicit LiveObjects(const Component& tool);
    // The referenced object while it lives; null when the reference is unset or its object was destroyed.
    GameObject* operator()(GameObject* ref) const;

private:
    std::vector<GameObject*> objects_;
};

// Shows or hides the pointer cursor, when the device has one.
void showCursor(const Component& tool, bool visible);
// Strictly inside half the sprite's local box around its object's world position,
// whatever the object's scale or rotation.
bool inSpriteZone(Vec3 contact, GameObject& sprite);
// Writes the tint (1, 1, 1, a) on the object's sprite; it never reads the old tint.
void setAlpha(GameObject& sprite, float a);
float alphaOf(GameObject& sprite);
// One fading step's sound: starts it when it is not playing (an unset sound is skipped).
void keepRubbingSound(const LiveObjects& live, GameObject* sound);
// A fade has run its course: the sound stops, the stars play, and the target gets
// actionName with arg, when the target lives and the name is not empty.
void completeFade(const Component& tool, const LiveObjects& live, GameObject* sound, GameObject* stars,
                  GameObject* target, const std::string& actionName, const MessageArg& arg = {});

}  // namespace pf
