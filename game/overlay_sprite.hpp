// A kept object with one sprite of the "common" art, drawn above the scene (the hint hand, the focus ring).
#pragma once

namespace pf {

class GameObject;
class Runtime;

GameObject& createOverlaySprite(Runtime& rt, const char* name, const char* sprite, int sortingOrder);

// Destroys the object if it is still there, and forgets it.
void destroyOverlay(GameObject*& object);

}  // namespace pf
