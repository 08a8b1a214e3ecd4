// The result screen with one of the fixed phone's apps open, in SDL's software
// renderer at 1280x720: the frame time of each app (the paint app with its
// canvas full, every one of its dots laid) and the memory the open app costs:
// the process's resident size and the objects the scene holds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/sdl/draw_scene.hpp"
#include "bench/sdl/game_canvas.hpp"
#include "game/phone_apps.hpp"

namespace pf {
namespace {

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

// The result screen, drawn, with the play given done on it.
struct FinalCanvas : GameCanvas {
    double residentBefore = 0;
    std::size_t objectsBefore = 0;

    explicit FinalCanvas(const std::string& play) {
        run("load 4\nwait 2\n", "final");
        prepareScene(*draw, game.runtime(), vp);
        draw->waitReady(30);
        for (int i = 0; i < 30; ++i) drawScene(*draw, game.runtime(), vp);
        residentBefore = residentMb();
        objectsBefore = game.runtime().objectCount();
        run(play, "final");
        prepareScene(*draw, game.runtime(), vp);
        draw->waitReady(30);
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
