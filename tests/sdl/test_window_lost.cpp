// The window destroyed by another X client (not closed: gone, so every later
// request on it is a BadWindow error): a kiosk comes back in a new window and
// plays on, a plain window ends the run cleanly. Needs a real X display:
// ctest runs it under Xvfb (tests/e2e/fullscreen.sh); skipped on the dummy driver.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "tests/sdl/small_window.hpp"

// After gtest: the X headers define None, a name gtest uses.
#include <SDL.h>
#include <SDL_syswm.h>
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define PF_TEST_X11 1
#endif

namespace pf {
namespace {

#ifdef PF_TEST_X11
// Destroys the game's window from a connection of its own, as another program would.
void destroyFromOutside() {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 32 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
}
#endif

TEST(XWindowLost, AKioskComesBackInANewWindowAndAPlainWindowEndsCleanly) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0) GTEST_SKIP() << "needs an X display (ctest runs it under Xvfb)";
#ifndef PF_TEST_X11
    GTEST_SKIP() << "built without the X11 headers";
#else
    for (bool kiosk : {true, false}) {
        SCOPED_TRACE(kiosk ? "kiosk" : "plain window");
        SmallWindow window(40);
        window.config.settings.kiosk = kiosk;
        window.config.afterFrame = [](long frame) {
            if (frame == 5) destroyFromOutside();
        };
        std::ostringstream err;
        EXPECT_EQ(runWindow(window.config, err), 0);
        EXPECT_EQ(err.str(), "");
        if (kiosk) {
            EXPECT_TRUE(window.logged("window: the window was closed from outside; the kiosk opens a new one"));
            EXPECT_EQ(window.frames(), 40) << "the kiosk plays on in its new window";
        } else {
            EXPECT_TRUE(window.logged("window: the window was closed from outside"));
            EXPECT_FALSE(window.logged("the kiosk opens a new one"));
            EXPECT_LT(window.frames(), 40) << "the run ends";
        }
    }
#endif
}

}  // namespace
}  // namespace pf
