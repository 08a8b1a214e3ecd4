// The window's loop driven through SDL's own event queue on the dummy video
// driver: a kiosk keeps a child in the game, a plain window closes at once.
#include "app/window.hpp"

#include <sys/stat.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/window.hpp"
#include "tests/sdl/temp_dir.hpp"
#include "tests/sdl/small_window.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Queued from the afterFrame hook when that frame number comes up. Key 0 is free to mean a close
// request because SDL gives it to no real key (SDLK_UNKNOWN).
struct Push {
    long frame;
    SDL_Keycode key;  // 0: a close request
};

// What a run leaves behind, copied out because the SmallWindow dies with runWindowWith. The -1
// defaults cannot pass for an exit code of 0 or a run of no frames.
struct WindowRun {
    std::vector<std::string> log;
    long drawn = -1;
    int code = -1;
    bool logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    long frames() const { return drawn; }
};

// The 30 given to SmallWindow is the frame count a run reaches when nothing ends it sooner. Pushes
// that share a frame are queued in list order.
WindowRun runWindowWith(bool kiosk, const std::vector<Push>& pushes) {
    SmallWindow window(30);
    window.config.settings.kiosk = kiosk;
    window.config.afterFrame = [&pushes](long frame) {
        for (const Push& p : pushes) {
            if (p.frame != frame) continue;
            SDL_Event e{};
            if (p.key == 0) {
                e.type = SDL_QUIT;
            } else {
                // The rest of the event is zero, so its repeat count is 0 and it reads as a fresh
                // press. No key release follows.
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = p.key;
            }
            SDL_PushEvent(&e);
        }
    };
    std::ostringstream err;
    WindowRun run;
    run.code = runWindow(window.config, err);
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void.
    EXPECT_EQ(err.str(), "");
    run.log = window.log;
    run.drawn = window.frames();
    return run;
}

TEST(Window, ACloseRequestClosesAtOnceOutsideAKioskAndAsksAGrownUpInOne) {
    WindowRun plain = runWindowWith(false, {{3, 0}});
    EXPECT_EQ(plain.code, 0);
    EXPECT_LT(plain.frames(), 10) << "the window closes on the request";

    WindowRun kiosk = runWindowWith(true, {{3, 0}});
    EXPECT_EQ(kiosk.code, 0);
    EXPECT_EQ(kiosk.frames(), 30) << "the kiosk stays open";
    EXPECT_TRUE(kiosk.logged("window: closing the kiosk waits for a grown-up"));
}

TEST(Window, InAKioskF11AndEscapeDoNotLeaveFullscreen) {
    WindowRun kiosk = runWindowWith(true, {{3, SDLK_F11}, {5, SDLK_ESCAPE}, {7, SDLK_F11}});
    EXPECT_EQ(kiosk.frames(), 30);
    EXPECT_FALSE(kiosk.logged("window: windowed"));

    WindowRun plain = runWindowWith(false, {{3, SDLK_F11}, {6, SDLK_ESCAPE}});
    // Either line will do, since a video driver may refuse fullscreen; what counts is that F11 was
    // acted on.
    EXPECT_TRUE(plain.logged("window: fullscreen") || plain.logged("window: cannot change fullscreen"))
        << "outside a kiosk F11 does change it";
}

// The icon is art like any other: a folder, a FIFO or an endless device in its place opens the window without it.
TEST(Window, AnIconThatCannotBeReadLeavesTheWindowWithoutOneAndOneLine) {
    TempDir dir;
    fs::path icon = dir.path / "icon.svg";
    // The FIFO has no writer, so a plain blocking open would hang on it, and /dev/zero never ends.
    // The last file is a few bytes long but declares 100000 x 100000, so its length alone gives no
    // warning.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder", [&] { fs::create_directory(icon); }},
        {"a FIFO", [&] { ::mkfifo(icon.c_str(), 0600); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", icon); }},
        {"too big a picture", [&] { std::ofstream(icon) << R"(<svg width="100000" height="100000"/>)"; }},
    };
    for (const auto& [name, make] : cases) {
        // All four cases use one path, so the last one's entry must go first. For the link this
        // removes the link and not its target.
        fs::remove_all(icon);
        make();
        std::vector<std::string> log;
        {
            // The inner block destroys the window before the log is counted, so lines logged on
            // closing are seen too.
            SdlWindow window([&](const std::string& line) { log.push_back(line); });
            std::string error;
            ASSERT_TRUE(window.open({.title = "icon", .width = 64, .height = 36, .iconFile = icon.string()}, error))
                << name << ": " << error;
        }
        int lines = 0;
        for (const std::string& line : log)
            lines += line.rfind("window: no icon: ", 0) == 0 && line.find(icon.string()) != std::string::npos;
        EXPECT_EQ(lines, 1) << name;
    }
}

}  // namespace
}  // namespace pf
