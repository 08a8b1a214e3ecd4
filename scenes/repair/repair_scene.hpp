// The repair scene: the tool box, the four jacks, the laser, the pliers, the
// meter with its wire and jumper, the new display and the power button. Every
// step unlocks the next one by enabling one button or by giving one tool a Drag.
#pragma once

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
    void On_ButtonBtnAction();
    void On_Button1BtnAction();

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
    void LcdDrag();
    void LcdDrag2();

    // Jack steps, their turns and the wire sequence.
    void Jeckfunction();
    void Jeck1function();
    void Jeck2function();
    void Jeck3function();
    Routine jeckrotation();
    Routine jeckrotation1();
    Routine jeckrotation2();
    Routine jeckrotation3();
    Routine delay();

private:
    void switchOn(const char* powerButton);
};

}  // namespace pf
