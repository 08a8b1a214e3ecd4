// DragAlphaIN: a tool the child rubs over a box of the scene to fade one sprite
// in. Every drag frame inside the box adds 0.005 to the sprite's alpha and keeps
// the rubbing sound going; on the first frame inside after the fade has run its
// course (201 steps, so the 202nd frame) the sound stops, the stars play and the
// target gets actionName once. Let go, the tool stays where it is.
#pragma once

#include <string>

#include "platform/registry.hpp"
#include "tools/fading_tool.hpp"

namespace pf {

class DragAlphaIN : public FadingTool<DragAlphaIN> {
public:
    static constexpr const char* kTypeName = "DragAlphaIN";
    static constexpr FadeStyle kStyle{.returns = FadeReturn::stays, .boxed = true};
    static constexpr int kSprites = 1;

    float minX = 0;  // the box where rubbing fades, in world units; the edges are outside
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    std::string actionName;              // method sent to targetObject at completion; empty sends nothing
    GameObject* spr = nullptr;           // the object whose sprite fades in
    GameObject* sound = nullptr;         // the object whose audio is the rubbing sound
    GameObject* stars = nullptr;         // the object whose particles play at completion
    GameObject* targetObject = nullptr;  // receiver of actionName
    bool chk = false;                    // the fade has completed; it never runs again
    float alphaVar = 0;                  // fade progress, 0.005 a step, kept across releases

    static void settings(Fields<DragAlphaIN>& f);
    FadeSlot slot(int) { return {.sprite = spr, .done = &chk, .progress = &alphaVar, .step = 0.005f, .fadesIn = true}; }
};

}  // namespace pf
