// The repair scene in SDL's software renderer at 1280x720: every frame of a
// whole repair drawn and timed (the heaviest one reported), and the frame just
// after power-on, when the lit screen, its contents and three particle effects
// are all on show, drawn again and again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/sdl/draw_scene.hpp"
#include "bench/sdl/game_canvas.hpp"

namespace pf {
namespace {

// Builds one press, carry and release, with frames run between the steps: drop("Laser", "0 -1")
// presses Laser, runs one frame, moves to 0 -1, runs two, releases and runs one more.
std::string drop(const std::string& tool, const std::string& at) {
    return "press " + tool + "\nframes 1\nmove " + at + "\nframes 2\nrelease\nframes 1\n";
}

// The white phone's repair, from the tool box to the lit screen.
std::string repairPlay(double secondsAfterPowerOn) {
    // The script loads scene 3 itself, so a play starts from a fresh scene whatever the canvas did
    // before.
    std::string s = "load 3\nwait 3\ntap Box\nwait 3\ntap jeck_button\nwait 3\n";
    for (const char* jack : {"Jeck", "Jeck1", "Jeck2", "Jeck3"}) s += drop(jack, "0 -1");
    s += "wait 2.5\ntap Laser_Button\nwait 4\n" + drop("Laser", "0 -1") + "wait 15\n";
    s += "tap Plass_Button\nwait 3\n" + drop("Plass", "0.5 -1") + "wait 4\n";
    s += "tap Wire1\nwait 10\n" + drop("jumper", "0.7 -1.5") + "wait 4\n";
    s += "tap Wire1\nwait 10\n" + drop("LcdMobile1", "0 -0.8") + "wait 3\n";
    s += "tap On_Button\nwait " + std::to_string(secondsAfterPowerOn) + "\n";
    return s;
}

// The repair scene, drawn.
struct RepairCanvas : GameCanvas {
    RepairCanvas() {
        game.runtime().loadSceneNow(3);
        prepareScene(*draw, game.runtime(), vp);
        draw->waitReady(30);
    }
    void play(const std::string& script) { run(script, "repair"); }
};

void BM_RepairEveryFrameDrawn(benchmark::State& state) {
    RepairCanvas c;
    Runtime& rt = c.game.runtime();
    double heaviest = 0, total = 0, heaviestAt = 0;
    long frames = 0;
    // The hook times only drawScene, not the game's own work in the frame. It refers to the locals
    // above, so no frame may run once they are gone.
    rt.onFrameEnd([&] {
        auto t0 = std::chrono::steady_clock::now();
        drawScene(*c.draw, rt, c.vp);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        ++frames;
        if (ms > heaviest) {
            heaviest = ms;
            heaviestAt = rt.time();
        }
    });
    for (auto _ : state) c.play(repairPlay(6));
    state.counters["frames"] = static_cast<double>(frames);
    // With no frame drawn the divisor is 1, which gives a mean of 0 instead of a division by zero.
    state.counters["mean_ms"] = total / std::max(1L, frames);
    state.counters["heaviest_ms"] = heaviest;
    state.counters["heaviest_at_s"] = heaviestAt;
}
// Fixed at one iteration, so the frames counter is that of a single repair.
BENCHMARK(BM_RepairEveryFrameDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RepairPowerOnFrame(benchmark::State& state) {
    RepairCanvas c;
    c.play(repairPlay(3.4));
    // The lit screen can want art that the freshly loaded scene did not, so it is prepared again
    // before the timing. The loop runs no game frames, which keeps the drawn scene the same.
    prepareScene(*c.draw, c.game.runtime(), c.vp);
    c.draw->waitReady(30);
    for (auto _ : state) drawScene(*c.draw, c.game.runtime(), c.vp);
}
BENCHMARK(BM_RepairPowerOnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pf
