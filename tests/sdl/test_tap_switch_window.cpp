// The grown-ups' switches in the window: a tap on one in the title menu asks the
// grown-up gate, and Escape, closing the gate, leaves its mode as it was.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/core/tap_mode_switch.hpp"
#include "tests/sdl/small_window.hpp"

namespace pf {
namespace {

// Each grown-ups' switch on the title menu: the tap mode switch and the one-switch switch.
struct SwitchCase {
    Vec2 at;
    const char* asked;
    const char* stays;
    const char* flipped;
};

class SwitchWindowTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchWindowTest, ATapOnTheSwitchAsksAGrownUp) {
    const SwitchCase& c = GetParam();
    SmallWindow window(20);
    AppConfig& config = window.config;
    config.settingsFile = window.dir.path / "settings.txt";
    const std::vector<std::string>& log = window.log;
    // The switch's centre in the 640 x 360 window, where the view fills it.
    const int x = static_cast<int>((c.at.x + 6.4f) / 12.8f * 640);
    const int y = static_cast<int>((3.6f - c.at.y) / 7.2f * 360);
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
    long asked = at(c.asked);
    long stays = at(c.stays);
    EXPECT_GE(asked, 0);
    EXPECT_GT(stays, asked);
    EXPECT_EQ(at(c.flipped), -1);
    EXPECT_FALSE(std::filesystem::exists(config.settingsFile)) << "nothing written when nothing changed";
}

INSTANTIATE_TEST_SUITE_P(
    BothSwitches, SwitchWindowTest,
    ::testing::Values(SwitchCase{TapModeSwitch::kAt, "window: the tap mode switch waits for a grown-up",
                                 "window: tap mode stays off", "tap mode: on"},
                      SwitchCase{TapModeSwitch::kOneSwitch.at, "window: the one-switch switch waits for a grown-up",
                                 "window: one-switch scanning stays off", "switch: on"}));

}  // namespace
}  // namespace pf
