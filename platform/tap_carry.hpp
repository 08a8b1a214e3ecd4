// Tap to carry, for children who cannot hold a finger down and drag.
//
//   runtime.setTapMode({.glowCollection = "common", .glowSprite = "glow"});
//
// A translation of the pointer events, below the game: the first tap on a tool
// (an object with a component that follows the pointer) picks it up; from then
// on the runtime sees the pointer as held down, so every frame is a drag frame
// of that tool, wherever the pointer is (a mouse moves it without a button
// held; a touch moves it to each place tapped). The next tap on the tool puts
// it down, as a release. While a tool is carried:
//   - a tap on an enabled button puts the tool down first, then taps the button;
//   - a tap anywhere else moves the tool there;
//   - a tool that finished its work, or left with its scene, is let go by itself.
// The carried tool shows a soft glow behind it. Taps on anything else work as before.
#pragma once

#include <string>
#include <vector>

#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;
struct PointerEvent;

struct TapModeLook {
    std::string glowCollection;  // art of the glow drawn behind a carried tool; empty: none
    std::string glowSprite;
    float glowSize = 1.35f;  // the glow's size over the tool's sprite
};

class TapCarry {
public:
    explicit TapCarry(TapModeLook look) : look_(std::move(look)) {}

    // What the runtime is to see of one event of the device.
    void translate(const PointerEvent& e, Runtime& rt, std::vector<PointerEvent>& out);
    // Once a frame before the events: lets go of a tool that is done or gone.
    void check(Runtime& rt, std::vector<PointerEvent>& out);
    bool carrying() const { return carried_ != 0; }

private:
    void pickUp(GameObject& tool, Runtime& rt);
    void putDown(Runtime& rt, Vec2 at, std::vector<PointerEvent>& out);

    TapModeLook look_;
    int carried_ = 0;              // id of the carried tool
    bool swallowRelease_ = false;  // the finger's lift after a pick-up or a move-there tap
    bool releaseIsPutDown_ = false;
    GameObject* glow_ = nullptr;
};

// An object whose components follow the pointer while pressed (the drag tools).
bool followsPointer(const GameObject& o);

}  // namespace pf
