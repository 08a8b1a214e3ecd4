// DragAlphaDEC: a tool the child rubs over a box of the scene to fade one sprite
// out. Every drag frame inside the box takes 0.005 off the sprite's alpha and
// keeps the rubbing sound going; on the first frame inside after the fade has run
// its course (201 steps, so the 202nd frame) the sound stops, the stars play and
// the target gets actionName once. Held, the tool draws at order 20; let go, it
// jumps back to where it was picked up and draws at 10.
#pragma once

#include <string>

#include "platform/registry.hpp"
#include "tools/fading_tool.hpp"

namespace pf {

class DragAlphaDEC : public FadingTool<DragAlphaDEC> {
public:
    static constexpr const char* kTypeName = "DragAlphaDEC";
    static constexpr FadeStyle kStyle{.raisedWhileHeld = true, .starsOnTop = true, .returns = FadeReturn::world, .boxed = true};
    static constexpr int kSprites = 1;

    float minX = 0;  // the box where rubbing fades, in world units; the edges are outside
    float minY = 0;
    float maxX = 0;
    float maxY = 0;
    static Vec2 setPosOnUP;              // world x, y of the last press of any DragAlphaDEC; the release returns there
    std::string actionName;              // method sent to targetObject at completion; empty sends nothing
    GameObject* spr = nullptr;           // the object whose sprite fades
    bool toolAnimation = false;          // kept for the scene; nothing reads it
    GameObject* sound = nullptr;         // the object whose audio is the rubbing sound
    GameObject* stars = nullptr;         // the object whose particles play at completion
    GameObject* targetObject = nullptr;  // receiver of actionName
    bool chk = false;                    // the fade has completed; it never runs again
    float alphaVar = 0;                  // fade progress, 0.005 a step, kept across releases

    static void settings(Fields<DragAlphaDEC>& f);
    FadeSlot slot(int) { return {.sprite = spr, .done = &chk, .progress = &alphaVar, .step = 0.005f}; }
};

}  // namespace pf
