// DragAlphaDECMulti: a tool that fades up to ten sprites out, each on its own.
// On every drag frame each sprite whose zone (the central half of its box) holds
// the contact point, the object of rectSpr, moves one step of decreasingValue
// further; a sprite whose fade has run its course completes on its next frame in
// the zone: the sound stops, the stars play and the target gets actionName (with
// that sprite as its argument when sendObj is on). A tool named "soap" also runs
// the particles of "bubbles" while it is held. Let go, it jumps back to where it
// was picked up.
#pragma once

#include <string>

#include "platform/registry.hpp"
#include "tools/fading_tool.hpp"

namespace pf {

class DragAlphaDECMulti : public FadingTool<DragAlphaDECMulti> {
public:
    static constexpr const char* kTypeName = "DragAlphaDECMulti";
    static constexpr int kSprites = 10;
    static constexpr FadeStyle kStyle{.raisedWhileHeld = true, .starsOnTop = true, .returns = FadeReturn::world};

    GameObject* rectSpr = nullptr;  // its object's world position is the contact point of every sprite
    std::string actionName;         // method sent to targetObject at each completion; empty sends nothing
    Vec2 setPosOnUP;                // world x, y of this tool at its last press; the release returns there
    float decreasingValue = 0;      // fading step of every sprite; 0 or less never completes
    GameObject* spr1 = nullptr;     // the sprites that fade out; an unset one takes no part
    GameObject* spr2 = nullptr;
    GameObject* spr3 = nullptr;
    GameObject* spr4 = nullptr;
    GameObject* spr5 = nullptr;
    GameObject* spr6 = nullptr;
    GameObject* spr7 = nullptr;
    GameObject* spr8 = nullptr;
    GameObject* spr9 = nullptr;
    GameObject* spr10 = nullptr;
    bool toolAnimation = false;          // kept for the scene; nothing reads it
    GameObject* sound = nullptr;         // the object whose audio is the rubbing sound
    GameObject* stars = nullptr;         // the object whose particles play at each completion
    GameObject* targetObject = nullptr;  // receiver of actionName
    bool sendObj = false;                // each completion message carries its sprite
    bool chk1 = false, chk2 = false, chk3 = false, chk4 = false, chk5 = false;  // sprite k has completed
    bool chk6 = false, chk7 = false, chk8 = false, chk9 = false, chk10 = false;
    float alphaVar1 = 0, alphaVar2 = 0, alphaVar3 = 0, alphaVar4 = 0, alphaVar5 = 0;  // fade progress of sprite k
    float alphaVar6 = 0, alphaVar7 = 0, alphaVar8 = 0, alphaVar9 = 0, alphaVar10 = 0;

    static void settings(Fields<DragAlphaDECMulti>& f);
    FadeSlot slot(int k);
    void held(bool on);  // a tool named "soap" runs the particles of "bubbles"
};

}  // namespace pf
