// The result screen with one of the fixed phone's apps open, in SDL's software
// renderer at 1280x720: the frame time of each app (the paint app with its
// canvas full, every one of its dots laid) and the memory the open app costs:
// the process's resident size and the objects the scene holds.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/core/game.hpp"
#include "app/core/script.hpp"
#include "bench/sdl/draw_scene.hpp"
#include "game/phone_apps.hpp"
#include "platform/null/null_services.hpp"
#include "platform/sdl/draw.hpp"

namespace pf {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(PF_SOURCE_DIR) / "assets";

double residentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// A scribble back and forth over the whole screen, long enough to lay every dot the canvas keeps.
std::string scribble() {
    std::string s = "press -0.9 -0.8\nframes 1\n";
    for (int i = 0; i < 1200; ++i)
        s += "move " + std::to_string(i % 2 ? 0.9 : -0.9) + " " + std::to_string(-0.8 + 2.9 * (i % 97) / 97.0) +
             "\nframes 1\n";
    return s + "release\nframes 1\n";
}

struct FinalCanvas {
    NullDevices devices;
    Game game{kAssets, devices.services()};
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDraw> draw;
    Viewport vp = letterbox(1280, 720);
    double residentBefore = 0;
    std::size_t objectsBefore = 0;

    explicit FinalCanvas(const std::string& play) {
        SDL_Init(0);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        draw = std::make_unique<SdlDraw>(renderer, game.art(), std::filesystem::temp_directory_path() / "pf-bench-cache");
        std::string error;
        game.launch(error);
        run("load 4\nwait 2\n");
        prepareScene(*draw, game.runtime(), vp);
        draw->waitReady(30);
        for (int i = 0; i < 30; ++i) drawScene(*draw, game.runtime(), vp);
        residentBefore = residentMb();
        objectsBefore = game.runtime().objectCount();
        run(play);
        prepareScene(*draw, game.runtime(), vp);
        draw->waitReady(30);
    }
    ~FinalCanvas() {
        draw.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream err;
        runScript(game.runtime(), in, "final", {}, err);
    }
};

void BM_FinalSceneWithAnApp(benchmark::State& state, const std::string& play) {
    FinalCanvas c(play);
    Runtime& rt = c.game.runtime();
    for (auto _ : state) {
        rt.frame();
        drawScene(*c.draw, rt, c.vp);
    }
    state.counters["app_open"] = openPhoneApp(rt) ? 1 : 0;
    state.counters["objects_added"] = static_cast<double>(rt.objectCount() - c.objectsBefore);
    state.counters["resident_mb"] = residentMb();
    state.counters["resident_added_mb"] = residentMb() - c.residentBefore;
}

BENCHMARK_CAPTURE(BM_FinalSceneWithAnApp, none, std::string("wait 1\n"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FinalSceneWithAnApp, xylophone, std::string("tap App_Xylophone\nwait 1\ntap Xylo_Bar2\n"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FinalSceneWithAnApp, paint_full, "tap App_Paint\nwait 1\n" + scribble())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FinalSceneWithAnApp, call, std::string("tap App_Call\nwait 1\ntap Call_Answer\n"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
