// A headless picture of the title menu shows what the window shows: the menu
// art in place, not a blank frame.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <filesystem>
#include <set>

#include "app/core/game.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/draw.hpp"

namespace pf {
namespace {

TEST(MenuPicture, TheSettledMenuShowsTheTitleAndTheButtons) {
    NullDevices devices;
    Game game(std::filesystem::path(PF_SOURCE_DIR) / "assets", devices.services());
    std::string error;
    ASSERT_TRUE(game.launch(error)) << error;
    game.runtime().frames(60 * 6);  // the title and the buttons have arrived
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pf-menu-picture";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "menu.png").string();
    ASSERT_EQ(renderToPng(game.runtime(), game.art(), dir / "cache", 1280, 720, path), "");

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);

    auto rgb = [&](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Many colours across the frame: not a blank or single-colour picture.
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < 720; y += 24)
        for (int x = 0; x < 1280; x += 24) colours.insert(rgb(x, y));
    EXPECT_GT(colours.size(), 40u);
    // The title's banner (pink) sits at its end place, right of centre.
    int pink = 0;
    for (int y = 180; y < 340; y += 4)
        for (int x = 600; x < 1050; x += 4) {
            auto c = rgb(x, y);
            pink += c[0] > 200 && c[1] < 120 && c[2] > 70 && c[2] < 160;
        }
    EXPECT_GT(pink, 200) << "no pink banner where the title should be";
    // The Play button (green) has landed below it.
    auto play = rgb(755 - 50, 476 + 30);
    EXPECT_GT(play[1], 180);
    EXPECT_LT(play[0], 180);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace pf
