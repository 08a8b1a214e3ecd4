// The tap mode switch in the window: a tap on it in the title menu asks the
// grown-up gate, and Escape, closing the gate, leaves tap mode as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/tap_mode_switch.hpp"
#include "tests/sdl/small_window.hpp"

namespace pf {
namespace {

TEST(Window, ATapOnTheTapModeSwitchAsksAGrownUp) {
    SmallWindow window(20);
    AppConfig& config = window.config;
    config.settingsFile = window.dir.path / "settings.txt";
    const std::vector<std::string>& log = window.log;
    // The switch's centre in the 640 x 360 window, where the view fills it.
    const int x = static_cast<int>((TapModeSwitch::kAt.x + 6.4f) / 12.8f * 640);
    const int y = static_cast<int>((3.6f - TapModeSwitch::kAt.y) / 7.2f * 360);
    config.afterFrame = [x, y](long frame) {
        SDL_Event e{};
        if (frame == 5 || frame == 6) {
            e.type = frame == 5 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        } else if (frame == 10) {
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
        } else {
            return;
        }
        SDL_PushEvent(&e);
    };
    std::ostringstream err;
    ASSERT_EQ(runWindow(config, err), 0) << err.str();
    auto at = [&log](const std::string& text) {
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i] == text) return static_cast<long>(i);
        return -1L;
    };
    long asked = at("window: the tap mode switch waits for a grown-up");
    long stays = at("window: tap mode stays off");
    EXPECT_GE(asked, 0);
    EXPECT_GT(stays, asked);
    EXPECT_EQ(at("tap mode: on"), -1);
    EXPECT_FALSE(std::filesystem::exists(config.settingsFile)) << "nothing written when nothing changed";
}

}  // namespace
}  // namespace pf
