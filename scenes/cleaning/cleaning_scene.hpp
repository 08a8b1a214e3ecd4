// The cleaning scene: the tool box, then the spray, the towel and the dryer,
// each handed out when the one before it has finished.
#pragma once

#include "platform/component.hpp"

namespace pf {

class Cleaning_Scene : public Script<Cleaning_Scene> {
public:
    static constexpr const char* kTypeName = "Cleaning_Scene";
    static void bind(Methods<Cleaning_Scene>& m);
};

}  // namespace pf
