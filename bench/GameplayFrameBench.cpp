// One whole frame of the headless game (fixed steps, physics, every
// component's hooks, routines) at each level with the city's own traffic and
// pedestrians, and on a busy open city. Goal for the busy city: 0.3 ms on one
// core, 2 % of a frame at 60 Hz.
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

// The open city with a hundred cars and 64 pedestrians around the rider.
void BM_GameplayFrameBusyCity(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::GrowCityLife(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    gameplay_bench::Settle(10);
    for (auto _ : state) Engine::Get().Step(gameplay_bench::kFrame);
    // The city really is that busy: cars on the road and people on the pavements.
    state.counters["cars"] = static_cast<double>(
        GameObject::FindByPath("Gameplay/Traffic")->GetComponent<TrafficSystem>()->cars().size());
    state.counters["pedestrians"] = PedestrianSystemManager::instance->curPedestiansSpawned;
    gameplay_bench::Finish();
}
BENCHMARK(BM_GameplayFrameBusyCity)->Args({100, 64})->Unit(benchmark::kMicrosecond);

}  // namespace
