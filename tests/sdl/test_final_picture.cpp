// The result screen's camera button through the window's capture: the picture
// shows the phone without the buttons, and two captures leave one file, the later one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/game.hpp"
#include "game/game_manager.hpp"
#include "platform/draw_list.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/capture.hpp"
#include "platform/sdl/draw.hpp"
#include "tests/sdl/temp_dir.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Runs the whole game against a 1280x720 memory surface in place of a window, with null devices
// except for the capture. The game is handed a pointer to capture, so capture must outlive it.
struct FinalPictureTest : ::testing::Test {
    TempDir dir;
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
    NullDevices devices;
    SdlCapture capture{dir.path / "data"};
    std::unique_ptr<Game> game;
    std::unique_ptr<SdlDraw> draw;

    void SetUp() override {
        // GameManager is shared by the whole process, so it is reset here and again in TearDown to
        // keep state from passing between tests.
        GameManager::reset();
        Services services = devices.services();
        // Replaces the capture among the null services before the game receives them, so the
        // camera button reaches the real one.
        services.capture = &capture;
        game = std::make_unique<Game>(fs::path(PF_SOURCE_DIR) / "assets", services);
        std::string error;
        ASSERT_TRUE(game->launch(error)) << error;
        draw = std::make_unique<SdlDraw>(renderer, game->art(), dir.path / "cache");
    }
    void TearDown() override {
        // The drawer goes first, since it refers to the game's art and to the renderer; the
        // renderer then goes before the surface it draws on.
        draw.reset();
        game.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(window);
        GameManager::reset();
    }
    Runtime& rt() { return game->runtime(); }
    // One pass of the window's loop: a game frame, the completions, the drawing and the capture.
    void loop() {
        rt().frame();
        capture.deliver();
        Viewport vp{0, 0, 1280, 720};
        draw->prepare(wantedArt(rt()), vp);
        draw->waitReady(5);
        draw->draw(drawListOf(rt()), vp);
        // When a capture is due the callback draws the scene again at the viewport it is given,
        // preparing art for that size first.
        capture.afterDraw(renderer, [&](SDL_Renderer*, const Viewport& at) {
            draw->prepare(wantedArt(rt()), at);
            draw->waitReady(5);
            draw->draw(drawListOf(rt()), at);
        });
    }
    void tapCamera() {
        Vec2 at = rt().camera().worldToScreen(rt().find("Camera_Button").position());
        // Press and release go into separate frames, so the game sees the button go down before it
        // comes up.
        rt().pushPointer({PointerKind::press, at, PointerSource::script});
        loop();
        rt().pushPointer({PointerKind::release, at, PointerSource::script});
        loop();
    }
    // The picture's colour at a pixel of the 1280x720 frame.
    SDL_Color at(int x, int y) {
        SDL_Surface* png = IMG_Load((dir.path / "data" / "screenshot.png").string().c_str());
        SDL_Color c{0, 0, 0, 0};
        // A missing or unreadable picture reads as transparent black.
        if (!png) return c;
        // RGBA32 has the bytes in the order r, g, b, a on any machine, so they can be indexed
        // directly below.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        c = SDL_Color{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
        return c;
    }
};

TEST_F(FinalPictureTest, TwoCapturesLeaveOneFileTheLaterPictureWithoutTheButtons) {
    GameManager::Instance().i_selectedMobile = 1;
    ASSERT_TRUE(rt().loadSceneNow(4));
    for (int i = 0; i < 10; ++i) loop();
    // The phone's body below its screen, and the camera button's middle.
    const int bodyX = 590, bodyY = 457, cameraX = 602, cameraY = 635;
    auto yellow = [](SDL_Color c) { return c.r > 240 && c.g > 195 && c.g < 225 && c.b > 80 && c.b < 125; };
    SDL_Color shown{0, 0, 0, 0};
    SDL_GetRGB(static_cast<const Uint32*>(window->pixels)[cameraY * window->w + cameraX], window->format, &shown.r,
               &shown.g, &shown.b);
    // Proves that the probe really hits the button; otherwise the later check that the picture
    // lacks it would pass for a wrong position.
    ASSERT_TRUE(yellow(shown)) << "the window shows the camera button here: " << int(shown.r) << "," << int(shown.g)
                               << "," << int(shown.b);

    tapCamera();
    capture.finish();
    // Gives the completion time to be delivered and the buttons time to return, as the second tap
    // needs the button again.
    for (int i = 0; i < 40; ++i) loop();
    ASSERT_NE(rt().tryFind("Camera_Button"), nullptr) << "the buttons came back";
    SDL_Color body = at(bodyX, bodyY);
    // The sum of three channels above 600 means an average above 200, a light colour.
    EXPECT_GT(body.r + body.g + body.b, 3 * 200) << "the white phone";
    SDL_Color camera = at(cameraX, cameraY);
    EXPECT_FALSE(yellow(camera)) << "the camera button is in the picture";

    // Swaps the white phone for the black one, so the two pictures can be told apart at the same
    // pixel.
    rt().find("Mobile1").setLocalScale({0, 0, 0});
    rt().find("Mobile2").setLocalScale({1, 1, 1});
    tapCamera();
    capture.finish();
    loop();
    body = at(bodyX, bodyY);
    EXPECT_LT(body.r + body.g + body.b, 3 * 90) << "the later picture has the black phone";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path / "data")) names.push_back(e.path().filename().string());
    // Comparing the full list rules out both a second numbered picture and a leftover temporary
    // file.
    EXPECT_EQ(names, std::vector<std::string>{"screenshot.png"});
    EXPECT_EQ(capture.takeLogLines().size(), 0u);
}

}  // namespace
}  // namespace pf
