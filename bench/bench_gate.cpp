// Persistent children at the grown-up gate: ten thousand ten-minute sessions of
// each child model, seeded 1..10000, with the passes, the tries and the sessions
// as counters. A pass in any of them is a fault of the gate's design.
//
//   build/pf_bench --benchmark_filter=ChildSessions
#include <benchmark/benchmark.h>

#include "tests/gate_children.hpp"

namespace pf {
namespace {

constexpr long kSessions = 10'000;
constexpr long kSessionFrames = 60L * 600;  // ten minutes

void BM_ChildSessionsAtTheGate(benchmark::State& state) {
    auto model = static_cast<children::Model>(state.range(0));
    state.SetLabel(children::modelName(model));
    children::Tally tally;
    for (auto _ : state) tally = children::playSessions(model, kSessions, kSessionFrames);
    state.counters["sessions"] = static_cast<double>(tally.sessions);
    state.counters["passes"] = static_cast<double>(tally.passes);
    state.counters["tries"] = static_cast<double>(tally.tries);
}
BENCHMARK(BM_ChildSessionsAtTheGate)
    ->DenseRange(0, static_cast<int>(children::Model::anywhere))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace pf
