// F11, Escape and M in the window are written back to the settings file, so the
// next run starts as the player left it; a kiosk's file is left as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/window.hpp"
#include "tests/sdl/small_window.hpp"

namespace pf {
namespace {

struct Key {
    long frame;
    SDL_Keycode key;  // 0: a click on the muted sign in the bottom left corner instead
};

void clickTheMutedSign() {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 22;  // (-5.95, -3.15) in a 640x360 window
        e.button.y = 337;
        SDL_PushEvent(&e);
    }
}

std::string runWithKeys(bool kiosk, const std::string& before, const std::vector<Key>& keys) {
    TempDir dir;
    std::filesystem::path file = dir.path / "settings.txt";
    std::ofstream(file) << before;
    AppConfig config = smallWindow(dir, 20);
    config.settings.mute = false;  // the keys are what mute it here
    config.settings.kiosk = kiosk;
    config.settingsFile = file;
    config.afterFrame = [&keys](long frame) {
        for (const Key& k : keys) {
            if (k.frame != frame) continue;
            if (k.key == 0) {
                clickTheMutedSign();
                continue;
            }
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k.key;
            SDL_PushEvent(&e);
        }
    };
    std::ostringstream err;
    EXPECT_EQ(runWindow(config, err), 0);
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Window, TheKeysAreWrittenBackToTheSettingsFile) {
    struct Case {
        const char* name;
        bool kiosk;
        std::vector<Key> keys;
        std::string after;
    };
    const std::string before = "# mine\nmute = off\nwindow = 640x360\n";
    const std::vector<Case> cases = {
        {"F11 and M", false, {{3, SDLK_F11}, {5, SDLK_m}}, "# mine\nmute = on\nwindow = 640x360\nfullscreen = on\n"},
        {"F11 then Escape", false, {{3, SDLK_F11}, {6, SDLK_ESCAPE}}, before + "fullscreen = off\n"},
        {"M twice", false, {{3, SDLK_m}, {6, SDLK_m}}, before},
        {"M, then a tap on the muted sign", false, {{3, SDLK_m}, {6, 0}}, before},
        {"a tap where the sign would be, not muted", false, {{6, 0}}, before},
        {"a kiosk", true, {{3, SDLK_F11}, {5, SDLK_m}}, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runWithKeys(c.kiosk, before, c.keys), c.after);
    }
}

}  // namespace
}  // namespace pf
