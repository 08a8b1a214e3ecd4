// One cleaning-scene frame while the towel wipes, with all the scene's
// particles: game logic and drawing in SDL's software renderer at 1280x720.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>

#include "bench/cleaning_wipe.hpp"
#include "bench/sdl/draw_scene.hpp"
#include "platform/sdl/draw.hpp"

namespace pf {
namespace {

void BM_CleaningFrameWhileTheTowelWipesDrawn(benchmark::State& state) {
    SDL_Init(0);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        CleaningWipe scene(state.range(0) != 0);
        SdlDraw draw{renderer, scene.game.art(), std::filesystem::temp_directory_path() / "pf-bench-cache"};
        Viewport vp = letterbox(1280, 720);
        prepareScene(draw, scene.game.runtime(), vp);
        draw.waitReady(30);
        for (auto _ : state) {
            scene.frame();
            drawScene(draw, scene.game.runtime(), vp);
        }
        if (!scene.wiping()) state.SkipWithError("the towel stopped wiping");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_CleaningFrameWhileTheTowelWipesDrawn)
    ->ArgName("everyEffect")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
