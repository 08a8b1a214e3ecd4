// The cleaning scene: the tool box, then the spray, the towel and the dryer,
// each handed out when the one before it has finished (the tools' own rules
// are beside it, in cleaning_rules).
#pragma once

#include "game/next_steps.hpp"
#include "platform/component.hpp"

namespace pf {

class Cleaning_Scene : public Script<Cleaning_Scene> {
public:
    static constexpr const char* kTypeName = "Cleaning_Scene";
    static void bind(Methods<Cleaning_Scene>& m);

    void start() override;
    Routine disablebutton();
    void BoxBtnAction();
    void Cleaner_ButtonBtnAction();
    void Towel_ButtonBtnAction();
    void Dryer_ButtonBtnAction();

private:
    void handOut(const char* button, const char* tool);
};

// What the child does next in the cleaning, in order (scenes/*/..._next_steps.cpp), for the hint and the focus.
NextSteps cleaningNextSteps();

}  // namespace pf
