// Keeps the first background-music object of the run alive across scene
// loads; every later copy (a scene loaded again brings one) removes itself.
#pragma once

#include "platform/component.hpp"

namespace pf {

class BgSoundController : public Script<BgSoundController> {
public:
    static constexpr const char* kTypeName = "BgSoundController";
    ~BgSoundController() override;

    static BgSoundController* Instance() { return instance; }
    void awake() override;

private:
    static BgSoundController* instance;
};

}  // namespace pf
