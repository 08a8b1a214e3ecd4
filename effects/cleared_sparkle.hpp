// ClearedSparkle: the receiver of a fading tool's message that carries the sprite
// it has just cleared (a DragAlphaDECMulti with sendObj on). The sparkle object
// set in the scene pops up on that sprite's place, twinkles with its particles and
// sound when it has them, and shrinks away again.
#pragma once

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace pf {

class ClearedSparkle : public Script<ClearedSparkle> {
public:
    static constexpr const char* kTypeName = "ClearedSparkle";
    GameObject* sparkle = nullptr;  // the object that pops up where a sprite has cleared
    float time = 0.35f;             // seconds of the pop, and again of the shrink

    static void settings(Fields<ClearedSparkle>& f);
    static void bind(Methods<ClearedSparkle>& m);
    void Cleared(Sprite* sprite);
    void SparkleShown();
};

}  // namespace pf
