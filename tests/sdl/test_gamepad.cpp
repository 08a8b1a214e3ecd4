// Keys and gamepads in the window: SDL's key names and button names come out of the window's events as
// they went in, the left stick pushed far enough is the pad's arrows, and the gamepad's A on the title
// menu acts on the focus (the play button) as Space would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/window.hpp"
#include "platform/sdl/window.hpp"
#include "tests/sdl/small_window.hpp"

namespace pf {
namespace {

SDL_Event button(Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
}

SDL_Event stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event plugged(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

SDL_Event key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

TEST(Gamepad, KeysButtonsAndTheStickComeOutByName) {
    std::vector<std::string> log;
    SdlWindow window([&log](const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(window.open({.title = "pads", .width = 320, .height = 180, .renderer = "software"}, error)) << error;
    window.poll();
    const struct {
        SDL_Event event;
        std::vector<std::string> out;  // "name down" or "name up", in order
    } cases[] = {
        {key(SDLK_SPACE, true), {"key Space down"}},
        {key(SDLK_TAB, false), {"key Tab up"}},
        {button(SDL_CONTROLLER_BUTTON_A, true), {"pad a down"}},
        {button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), {"pad dpleft up"}},
        {stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), {"pad dpright down"}},
        {stick(SDL_CONTROLLER_AXIS_LEFTX, 12000), {}},  // within the hold band: still right
        {stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), {"pad dpright up", "pad dpleft down"}},
        {stick(SDL_CONTROLLER_AXIS_LEFTX, 0), {"pad dpleft up"}},
        {stick(SDL_CONTROLLER_AXIS_LEFTY, 20000), {"pad dpdown down"}},
        {stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000), {}},  // the right stick is not an arrow
        {plugged(SDL_CONTROLLERDEVICEADDED, 99), {}},    // a pad that cannot be opened is passed by
        {plugged(SDL_CONTROLLERDEVICEREMOVED, 99), {}},  // and one never opened goes quietly
        {stick(SDL_CONTROLLER_AXIS_LEFTX, -20000), {"pad dpleft down"}},
        {plugged(SDL_CONTROLLERDEVICEREMOVED, 0), {"pad dpleft up", "pad dpdown up"}},  // unplugged holding arrows
        {stick(SDL_CONTROLLER_AXIS_LEFTY, 0), {}},                                      // nothing left held
    };
    for (const auto& c : cases) {
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        std::vector<std::string> out;
        for (const WindowEvent& w : window.poll()) {
            if (w.kind != WindowEvent::Kind::key && w.kind != WindowEvent::Kind::padButton) continue;
            out.push_back(std::string(w.kind == WindowEvent::Kind::key ? "key " : "pad ") + w.name +
                          (w.down ? " down" : " up"));
        }
        EXPECT_EQ(out, c.out) << (c.out.empty() ? "nothing" : c.out.front());
    }
}

TEST(Gamepad, ThePadsAIsTheActKeyOnTheTitleMenu) {
    TempDir dir;
    AppConfig config = smallWindow(dir, 300);  // the play button is due after four seconds
    std::vector<std::string> log;
    config.logSinks.push_back([&log](const std::string& line) { log.push_back(line); });
    config.afterFrame = [](long frame) {
        if (frame != 280 && frame != 282) return;
        SDL_Event e = button(SDL_CONTROLLER_BUTTON_A, frame == 280);
        SDL_PushEvent(&e);
    };
    std::ostringstream err;
    ASSERT_EQ(runWindow(config, err), 0) << err.str();
    bool chosen = false;
    for (const std::string& line : log) chosen = chosen || line == "scene: 1 Selection_Scene loaded";
    EXPECT_TRUE(chosen) << "the pad's A did not press the play button";
}

}  // namespace
}  // namespace pf
