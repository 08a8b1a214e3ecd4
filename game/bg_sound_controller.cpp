/*
 * The first controller to awake claims the static instance; a later one destroys its own object,
 * and its destructor leaves the claim alone.
 */
#include "game/bg_sound_controller.hpp"

#include "platform/runtime.hpp"

namespace pf {

BgSoundController* BgSoundController::instance = nullptr;

BgSoundController::~BgSoundController() {
    if (instance == this) instance = nullptr;
}

void BgSoundController::awake() {
    if (instance && instance != this) {
        runtime().destroy(gameObject());
        return;
    }
    instance = this;
    runtime().keep(gameObject());
}

}  // namespace pf
