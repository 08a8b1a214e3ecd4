// Fullscreen on a real X display, with or without a window manager: the window
// covers the screen, the view is letterboxed in it, a point lands where it is
// drawn, and leaving fullscreen gives the window back its size. Runs under
// Xvfb from ctest (SDL_VIDEODRIVER=x11); skipped on the dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/window.hpp"
#include "platform/viewport.hpp"

namespace pf {
namespace {

void settle(SdlWindow& window) {
    for (int i = 0; i < 40; ++i) {
        window.poll();
        window.present();
        SDL_Delay(10);
    }
}

TEST(XFullscreen, CoversTheScreenLetterboxedAndLeavingRestoresTheWindow) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "needs an X display (ctest runs it under Xvfb)";
    std::vector<std::string> log;
    SdlWindow window([&log](const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(window.open({.title = "Phone Fixer", .width = 640, .height = 360, .renderer = "software"}, error))
        << error;
    settle(window);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);

    window.setFullscreen(true);
    settle(window);
    EXPECT_TRUE(window.fullscreen());
    WindowGeometry g = window.geometry();
    EXPECT_EQ(g.windowWidth, screen.w);
    EXPECT_EQ(g.windowHeight, screen.h);
    Viewport vp = letterbox(g.outputWidth, g.outputHeight);
    EXPECT_EQ(vp.w * 9, vp.h * 16);
    EXPECT_TRUE(vp.w == g.outputWidth || vp.h == g.outputHeight) << "the view fills the screen one way";
    // The view's centre and its corner are where a tap on them lands.
    for (Vec2 view : {Vec2{640, 360}, Vec2{1, 1}}) {
        Vec2 px{view.x * vp.w / 1280, view.y * vp.h / 720};
        Vec2 at = viewToWindow(px, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
        std::optional<Vec2> back = windowToView(at, g.windowWidth, g.windowHeight, g.outputWidth, g.outputHeight);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, px.x, 1);
        EXPECT_NEAR(back->y, px.y, 1);
    }

    window.setFullscreen(false);
    settle(window);
    EXPECT_FALSE(window.fullscreen());
    g = window.geometry();
    EXPECT_EQ(g.windowWidth, 640);
    EXPECT_EQ(g.windowHeight, 360);

    // And once more: F11 twice more works as the first time.
    window.setFullscreen(true);
    settle(window);
    EXPECT_EQ(window.geometry().windowWidth, screen.w);
    window.setFullscreen(false);
    settle(window);
    EXPECT_EQ(window.geometry().windowWidth, 640);
    for (const std::string& line : log) std::cout << line << "\n";
}

}  // namespace
}  // namespace pf
