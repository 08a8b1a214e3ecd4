// The window's loop driven through SDL's own event queue on the dummy video
// driver: a kiosk keeps a child in the game, a plain window closes at once.
#include "app/window.hpp"

#include <sys/stat.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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

// The album's wall waits at scale zero with no textures; the frame that first shows it, as it grows from nothing, has
// all of it at once (read from the disk cache): no frame shows its pictures before its backdrop, nor the backdrop
// bare where the photo's frame lies on it.
TEST(Window, TheAlbumOpensWithAllItsPicturesInItsFirstFrame) {
    SmallWindow window(30);
    window.config.cacheDir = window.dir.path / "cache";
    const int x = static_cast<int>((4.3f + 6.4f) * 50), y = static_cast<int>((3.6f + 2.365712f) * 50);  // its button
    struct Seen {
        long frame;
        int purple;     // pixels of the backdrop's colour (the album's button has some)
        SDL_Color mid;  // on the photo's frame, a little off the middle of the view
    };
    std::vector<Seen> seen;
    std::vector<Uint32> px(640 * 360);
    auto isPurple = [](SDL_Color c) { return c.r > 130 && c.r < 175 && c.g > 70 && c.g < 115 && c.b > 210; };
    window.config.afterFrame = [&](long frame) {
        if (frame == 20 || frame == 21) {
            SDL_Event e{};
            e.type = frame == 20 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(1));
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 640 * 4), 0);
        auto colour = [](Uint32 p) { return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255}; };
        Seen s{frame, 0, colour(px[static_cast<std::size_t>((3.6f - 0.4f) * 50) * 640 + (6.4f + 0.3f) * 50])};
        for (Uint32 p : px) s.purple += isPurple(colour(p));
        seen.push_back(s);
    };
    std::ostringstream err;
    ASSERT_EQ(runWindow(window.config, err), 0) << err.str();
    ASSERT_EQ(seen.size(), 30u);
    const Seen menu = seen[18];  // before the tap
    auto first = std::find_if(seen.begin() + 19, seen.end(), [&](const Seen& s) { return s.purple > menu.purple + 100; });
    ASSERT_NE(first, seen.end()) << "the album did not open";
    EXPECT_LE(first->frame, 24) << "the album waited";
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    EXPECT_TRUE(same((first - 1)->mid, menu.mid)) << "the photo's frame showed before the backdrop";
    EXPECT_FALSE(isPurple(first->mid)) << "the backdrop showed without the photo's frame";
    EXPECT_FALSE(same(first->mid, menu.mid)) << "the photo's frame is missing from the album's first frame";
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
