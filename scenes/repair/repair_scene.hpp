// The repair scene: the tool box, the jacks, the laser, the pliers, the meter
// with its wire and jumper, the new display and the power button.
#pragma once

#include "platform/component.hpp"

namespace pf {

class Repair_Scene : public Script<Repair_Scene> {
public:
    static constexpr const char* kTypeName = "Repair_Scene";
    static void bind(Methods<Repair_Scene>& m);
    void start() override;
};

}  // namespace pf
