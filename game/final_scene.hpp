// The result screen: the chosen phone, repaired, at full size; Home and Replay.
#pragma once

#include "platform/component.hpp"

namespace pf {

class FinalScene : public Script<FinalScene> {
public:
    static constexpr const char* kTypeName = "FinalScene";
    static void bind(Methods<FinalScene>& m);
    void start() override;
    void update() override;

    bool hintGone = false;  // the hand pointing at the sponge, once every fog is wiped
};

}  // namespace pf
