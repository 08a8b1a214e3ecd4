// The headless runner's script language, one command a line:
//
//   frames N            advance N frames of 1/60 s
//   wait SECONDS        advance the frames that make that much game time
//   press NAME | X Y    put the pointer down on an object's collider centre or a world point
//   move NAME | X Y     move the held pointer there
//   release             lift the pointer
//   tap NAME | X Y      press, one frame, release, one frame
//   key NAME            press and release a key on one frame (Tab, Space, Return, arrows)
//   pad BUTTON          the same for a gamepad's button (a, dpup, dpdown, dpleft, dpright, the shoulders)
//   load SCENEID        load a scene at once
//   dump FILE           write the state as JSON
//   screenshot FILE     draw the current frame into a PNG
//   # ...               a comment; blank lines are skipped
#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "platform/runtime.hpp"

namespace pf {

struct ScriptHooks {
    // Draws the current frame into a PNG; returns an error message, empty on success.
    std::function<std::string(const std::string& path)> screenshot;
    std::function<std::string()> dump;  // the JSON of the state
    // One 1/60 s step of the app and one pointer event in screen pixels; by default the runtime's own
    // (the headless runner puts its grown-up checks in front of the game here).
    std::function<void()> step;
    std::function<void(const PointerEvent&)> pointer;
    // One key or gamepad button by SDL's name, down or up; by default straight to the focus
    // (the headless runner routes it as the window does, so the grown-ups' check keeps it from the focus).
    std::function<void(const std::string& name, bool down, bool pad)> key;
};

// Runs the script; returns 0 when it ran to its end, otherwise writes one
// message "NAME:LINE: what" to err and returns 1.
int runScript(Runtime& rt, std::istream& script, const std::string& scriptName, const ScriptHooks& hooks,
              std::ostream& err);

}  // namespace pf
