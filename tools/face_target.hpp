// Turns a held tool to face what it works on from whichever side it is held, and sends its
// effect from its nozzle towards it. The tool's art faces left (its nozzle on the left); while the
// tool is left of the target's centre its sprite, its collider's offset and its effect's place
// are mirrored. The effect's particles are aimed at the target's centre and, with a reach, sped
// up so that they get there from further away.
//   {"type": "FaceTarget", "target": "Rect", "effect": "Drops", "reach": 0.8}
#pragma once

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace pf {

class FaceTarget : public Script<FaceTarget> {
public:
    static constexpr const char* kTypeName = "FaceTarget";
    GameObject* target = nullptr;  // what the tool works on; its renderer's centre is aimed at
    GameObject* effect = nullptr;  // the tool's particle effect at its nozzle; unset for none
    float reach = 0;               // world units the effect carries at its own speed; 0 keeps its speed

    static void settings(Fields<FaceTarget>& f);
    void start() override;
    void update() override;

private:
    bool right_ = false;  // facing right, mirrored
    Vec2 ownOffset_;      // the collider's offset as the scene has it, facing left
    Vec3 ownEffect_;      // the effect's local place, facing left
};

}  // namespace pf
