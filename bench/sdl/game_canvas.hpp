// A game drawn by SDL's software renderer into a 1280x720 surface, for the benchmarks of whole scenes: the game
// launched with no devices, a drawer with its art cache in the temporary folder, and scripts run on it as the
// headless runner runs them.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/core/game.hpp"
#include "app/core/script.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/draw.hpp"

namespace pf {

struct GameCanvas {
    NullDevices devices;
    Game game{std::filesystem::path(PF_SOURCE_DIR) / "assets", devices.services()};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;
    Viewport vp = letterbox(1280, 720);

    GameCanvas() {
        SDL_Init(0);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        draw = std::make_unique<SdlDraw>(renderer, game.art(), std::filesystem::temp_directory_path() / "pf-bench-cache");
        std::string error;
        game.launch(error);
    }
    GameCanvas(const GameCanvas&) = delete;
    GameCanvas& operator=(const GameCanvas&) = delete;
    ~GameCanvas() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // Runs script lines (the headless runner's) on the game; what they say goes nowhere.
    void run(const std::string& script, const std::string& name) {
        std::istringstream in(script);
        std::ostringstream err;
        runScript(game.runtime(), in, name, {}, err);
    }
};

}  // namespace pf
