// DragAlphaINCMulti: a tool that fades up to nine sprites, each on its own and
// each by its row of kRules: sprites 1 and 2 fade in where the object of rectSpr
// touches them, sprite 3 fades in faster (0.009 a step) and sprites 4 to 9 fade
// out, both where the tool itself touches them. A sprite whose fade has run its
// course completes on its next frame in its zone: the sound stops, the stars play
// and the target gets actionName (sprite 1's message carries sprite 1 when sendObj
// is on). Let go, the tool jumps back to the place it had under its parent.
#pragma once

#include <string>

#include "platform/registry.hpp"
#include "tools/fading_tool.hpp"

namespace pf {

class DragAlphaINCMulti : public FadingTool<DragAlphaINCMulti> {
public:
    static constexpr const char* kTypeName = "DragAlphaINCMulti";
    static constexpr int kSprites = 9;
    static constexpr FadeStyle kStyle{.raisedWhileHeld = true, .returns = FadeReturn::local};

    GameObject* rectSpr = nullptr;  // its object's world position is the contact point of sprites 1 and 2
    std::string actionName;         // method sent to targetObject at each completion; empty sends nothing
    Vec2 setPosOnUP;                // local x, y of this tool at its last press; the release returns there
    GameObject* spr1 = nullptr;     // the sprites; an unset one takes no part
    GameObject* spr2 = nullptr;
    GameObject* spr3 = nullptr;
    GameObject* spr4 = nullptr;
    GameObject* spr5 = nullptr;
    GameObject* spr6 = nullptr;
    GameObject* spr7 = nullptr;
    GameObject* spr8 = nullptr;
    GameObject* spr9 = nullptr;
    bool toolAnimation = false;          // kept for the scene; nothing reads it
    GameObject* sound = nullptr;         // the object whose audio is the rubbing sound
    GameObject* stars = nullptr;         // the object whose particles play at each completion
    GameObject* targetObject = nullptr;  // receiver of actionName
    bool sendObj = false;                // sprite 1's completion message carries sprite 1
    bool chk1 = false, chk2 = false, chk3 = false, chk4 = false, chk5 = false;  // sprite k has completed
    bool chk6 = false, chk7 = false, chk8 = false, chk9 = false;
    float alphaVar1 = 0, alphaVar2 = 0, alphaVar3 = 0, alphaVar4 = 0, alphaVar5 = 0;  // fade progress of sprite k
    float alphaVar6 = 0, alphaVar7 = 0, alphaVar8 = 0, alphaVar9 = 0;

    static void settings(Fields<DragAlphaINCMulti>& f);
    FadeSlot slot(int k);
};

}  // namespace pf
