/*
 * Turns SDL's controller events into named button presses and releases. Once start has brought the
 * subsystem up, handle opens and closes pads as they come and go, and real buttons and the left
 * stick end in the same callback. The arrow a stick holds is kept per pad, under SDL's instance
 * id, so a repeat can be told from a change.
 */
#include "platform/sdl/gamepads.hpp"

#include <SDL.h>

namespace pf {

namespace {

constexpr int kPushed = 16000;  // of 32767: the stick counts as an arrow from here
constexpr int kBack = 8000;     // and lets go of it below this

// Between the two thresholds the answer depends on held, so a stick resting near one of them
// doesn't flicker: 12000 gives 0 when nothing is held, but 1 when held is already 1.
int arrowOf(int value, int held) {
    if (value >= kPushed) return 1;
    if (value <= -kPushed) return -1;
    if (held != 0 && std::abs(value) >= kBack) return held;
    return 0;
}

}  // namespace

SdlGamepads::~SdlGamepads() { stop(); }

// Pads are closed while the subsystem is still up. The destructor comes here too, and after an
// earlier stop finds nothing left to do.
void SdlGamepads::stop() {
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_(std::string("gamepad: none can be used (") + SDL_GetError() + ")");
        return;
    }
    started_ = true;
}

bool SdlGamepads::handle(const SDL_Event& e, const Button& button) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Sent for each pad already plugged in at the start too.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // For this event which is a device index; the later events carry the instance id, so
            // that is the key.
            int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL counts the opens of one pad, so a second open is given back at once.
            if (open_.count(id)) {
                SDL_GameControllerClose(pad);
                return true;
            }
            open_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            log_(std::string("gamepad: ") + (name ? name : "a gamepad") + " connected");
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // An arrow its stick held is let go, or it would stay held with no pad to let go of it.
        if (auto it = sticks_.find(e.cdevice.which); it != sticks_.end()) {
            axis(e.cdevice.which, SDL_CONTROLLER_AXIS_LEFTX, 0, button);
            axis(e.cdevice.which, SDL_CONTROLLER_AXIS_LEFTY, 0, button);
            sticks_.erase(e.cdevice.which);
        }
        if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            log_("gamepad: disconnected");
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
            button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: axis(e.caxis.which, e.caxis.axis, e.caxis.value, button); return true;
    default: return false;
    }
}

void SdlGamepads::axis(int which, int axis, int value, const Button& button) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    Stick& stick = sticks_[which];
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    int& held = x ? stick.x : stick.y;
    int now = arrowOf(value, held);
    if (now == held) return;
    // SDL's y grows downwards.
    const char* names[2][2] = {{"dpup", "dpdown"}, {"dpleft", "dpright"}};
    // The old arrow goes up before the new one goes down: on x, held 1 and now -1 send dpright
    // false, then dpleft true.
    if (held != 0) button(names[x][held > 0], false);
    if (now != 0) button(names[x][now > 0], true);
    held = now;
}

}  // namespace pf
