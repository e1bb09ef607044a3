// One whole frame of the headless game (fixed steps, physics, every
// component's hooks, routines) at each level, and on the open city with the
// default traffic around the rider. Goal for the busy city: 0.3 ms on one core,
// 2 % of a frame at 60 Hz.
#include "GameplayBench.h"

namespace {

void BM_GameplayFrame(benchmark::State& state) {
    gameplay_bench::Boot(static_cast<int>(state.range(0)));
    gameplay_bench::Settle();
    for (auto _ : state) Engine::Get().Step(gameplay_bench::kFrame);
    state.counters["objects"] = static_cast<double>(Engine::Get().objects().size());
    gameplay_bench::Finish();
}
BENCHMARK(BM_GameplayFrame)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameWithTraffic(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::AddTraffic(static_cast<int>(state.range(0)));
    gameplay_bench::Settle();
    for (auto _ : state) Engine::Get().Step(gameplay_bench::kFrame);
    state.counters["objects"] = static_cast<double>(Engine::Get().objects().size());
    gameplay_bench::Finish();
}
BENCHMARK(BM_GameplayFrameWithTraffic)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
