// The repair scene: the tool box, the four jacks, the laser, the pliers, the
// meter with its wire and jumper, the new display and the power button. Every
// step unlocks the next one by enabling one button or by giving one tool a Drag.
#pragma once

#include "game/next_steps.hpp"
#include "platform/component.hpp"

namespace pf {

class Repair_Scene : public Script<Repair_Scene> {
public:
    static constexpr const char* kTypeName = "Repair_Scene";
    static void bind(Methods<Repair_Scene>& m);

    bool isAnimation1 = true;  // true until the first wire sequence has brought in the jumper

    void start() override;
    void update() override;  // the power-on watch
    Routine disablebutton();

    void BoxBtnAction();
    void jeck_buttonBtnAction();
    void Laser_ButtonBtnAction();
    void Plass_ButtonBtnAction();
    void Wire1BtnAction();
    // Each phone's power button (game/phones).
    void switchOn(int phone);

    // Shows the pointer arrow bobbing at a world position.
    void arrow(float pX, float pY);
    // Shows the arrow pointing down at a jack's hole (0 to 3).
    void arrowAtHole(int jack);

    // Laser, pliers, meter, jumper and display steps.
    void laserfunction();
    Routine laser1();
    void NextMove();
    void NextMove1();
    void NextMove2();
    Routine laserout();
    void Moveout();
    Routine metre();
    void jumperfunction();
    // A phone's display step ("LcdDrag", "LcdDrag2"): it acts only for the chosen phone.
    void displayDropped(int phone);

    // A jack's step ("Jeckfunction" .. "Jeck3function", scenes/repair/jacks) and its turn, and the wire sequence.
    void jackDropped(int jack);
    Routine jackTurn(int jack);
    Routine delay();
    Routine cheerAfter(float seconds);  // the success sound once an action's own sound has had its moment
};

// What the child does next in the repair, in order (scenes/*/..._next_steps.cpp), for the hint and the focus:
// the chosen phone's display and power button among the phones' rows.
std::vector<NextStep> repairNextSteps(std::span<const Phone> phones);

}  // namespace pf
