// Game logic costs: one frame of a busy scene, find by name at several scene
// sizes, and a long headless run.
#include <benchmark/benchmark.h>

#include <string>

#include "effects/looping_effects.hpp"
#include "platform/runtime.hpp"

namespace pf {
namespace {

// n objects, each with a moving ping-pong tween and a scaleAim pulse.
void busyScene(Runtime& rt, int n) {
    for (int i = 0; i < n; ++i) {
        GameObject& o = rt.createObject("obj" + std::to_string(i));
        o.setPosition({static_cast<float>(i % 20) * 0.6f - 6, static_cast<float>(i / 20) * 0.7f - 3.5f, 0});
        o.addSprite();
        o.addRenderer();
        o.add<scaleAim>();
        rt.tweens().submit({.kind = TweenKind::moveTo,
                            .target = &o,
                            .to = {.x = 6.0f, .y = 3.0f},
                            .time = 3.0f,
                            .easing = Easing::easeInOutSine,
                            .loop = TweenLoop::pingPong});
    }
    rt.frame();
}

void BM_FrameOf200TweeningObjects(benchmark::State& state) {
    Runtime rt;
    busyScene(rt, 200);
    for (auto _ : state) rt.frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf200TweeningObjects)->Unit(benchmark::kMicrosecond);

void BM_FindByName(benchmark::State& state) {
    Runtime rt;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) rt.createObject("obj" + std::to_string(i));
    std::string names[] = {"obj0", "obj" + std::to_string(n / 2), "obj" + std::to_string(n - 1), "missing"};
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(rt.tryFind(names[k++ & 3]));
}
BENCHMARK(BM_FindByName)->Arg(100)->Arg(1000)->Arg(10000);

void BM_HeadlessRunOf10000Frames(benchmark::State& state) {
    for (auto _ : state) {
        Runtime rt;
        busyScene(rt, 200);
        rt.frames(10000);
    }
}
BENCHMARK(BM_HeadlessRunOf10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pf
