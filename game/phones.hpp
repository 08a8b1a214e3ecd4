// The phones a child can repair, one row each: what every scene script needs to
// know of a phone. A new phone is one row here plus its art and its objects in
// the scenes; the scripts bind its handlers, and the next steps and the demo
// name its objects, from the row.
#pragma once

#include <vector>

#include "platform/math.hpp"

namespace pf {

class GameObject;
class Runtime;

struct Phone {
    int id;              // the value of i_selectedMobile
    const char* choose;  // the phone choice's handler that picks it
    Vec2 shownAt;        // where it springs in on the phone choice
    const char* body;    // shown in the cleaning, repair and result scenes
    const char* inner;   // its inside, uncovered when the pliers lift the front
    const char* brokenTrack;  // the broken track on its inside, mended by the jumper
    const char* display;      // the new display the child drags on
    const char* displayStep;  // the repair scene's method a drop of the display runs
    float displayX;           // where the display clicks in
    float displayTime;        // how long it takes to click in
    float jackTime;           // how long the jacks take to leave then
    const char* powerButton;
    const char* powerStep;                // the power button's handler
    void (*pulse)(GameObject& power);     // how the power button calls for a tap
    const char* screen;                   // the working screen, faded in once powered
    const char* screenContents[4];        // faded in after the screen
    const char* poweringLog;              // logged every frame the screen fades in
};

// The game's two phones, white then black, in the order of the phone choice.
std::vector<Phone> standardPhones();

// The phones of the game the runtime runs (game/content.hpp); none for a runtime with no game content.
const std::vector<Phone>& phones(const Runtime& rt);
// The phone of this id; null for none.
const Phone* phoneById(const Runtime& rt, int id);
// The phone of i_selectedMobile; null for an unknown choice.
const Phone* selectedPhone(const Runtime& rt);
// The chosen phone's row, or for a choice that is no phone's id, the black phone's (the table's fallback);
// throws Missing when the game has neither.
const Phone& selectedPhoneOrFallback(const Runtime& rt);

}  // namespace pf
