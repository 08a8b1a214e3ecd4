// The phone choice: after a loading screen the phones (game/phones) spring in; a tap
// stores the choice, locks every phone and brings in a pulsing Next button.
#pragma once

#include "platform/component.hpp"

namespace pf {

class Selection_Scene : public Script<Selection_Scene> {
public:
    static constexpr const char* kTypeName = "Selection_Scene";
    static void bind(Methods<Selection_Scene>& m);
    void start() override;

    Routine dismisLoading();
    // What each phone's handler (game/phones) does.
    void choose(int mobile);
};

}  // namespace pf
