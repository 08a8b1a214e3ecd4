// Game logic of one cleaning-scene frame while the towel wipes, with all the
// scene's particles, on the null devices.
#include <benchmark/benchmark.h>

#include "bench/cleaning_wipe.hpp"

namespace pf {
namespace {

void BM_CleaningFrameWhileTheTowelWipes(benchmark::State& state) {
    CleaningWipe scene(state.range(0) != 0);
    for (auto _ : state) scene.frame();
    if (!scene.wiping()) state.SkipWithError("the towel stopped wiping");
}
BENCHMARK(BM_CleaningFrameWhileTheTowelWipes)->ArgName("everyEffect")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pf
