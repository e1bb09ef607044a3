// How the city's running cost grows with its traffic: cars on a city that
// grows with them and on a fixed 12 x 12 block city. Each run reports its cost
// per car, the 100- and 500-car runs the growth factor from 10 and 50 cars
// ("growth", at most 10 when the cost is linear), and the sweep its fitted
// growth (the "_BigO" and "_RMS" rows). The crowd's sweep is in NavigationBench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "GrowthFactor.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/roads/StreetGrid.h"
#include "platform/traffic/TrafficSystem.h"

namespace {
constexpr float kStep = 0.02f;  // one physics step a frame
constexpr float kBlockSize = 40;

// A city of blocks x blocks buildings between two-way streets, on a ground slab.
TrafficSystem& BuildTrafficCity(int blocks, int cars) {
    GameObject& city = GameObject::Create("City");
    StreetGrid grid{blocks, blocks, kBlockSize, {0, 0, 0}};
    auto& roads = city.AddComponent<RoadNetwork>();
    roads.graph = grid.Build();
    const float extent = blocks * kBlockSize;
    GameObject& ground = GameObject::Create("Ground", &city);
    ground.transform().SetPosition({extent / 2, -0.5f, extent / 2});
    ground.AddComponent<BoxCollider>().size = {extent + 40, 1, extent + 40};
    for (int x = 0; x < blocks; ++x)
        for (int z = 0; z < blocks; ++z) {
            GameObject& block = GameObject::Create("Block", &city);
            block.transform().SetPosition({(x + 0.5f) * kBlockSize, 8, (z + 0.5f) * kBlockSize});
            block.AddComponent<BoxCollider>().size = {28, 16, 28};
        }
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition({extent / 2, 0, extent / 2});
    auto& traffic = GameObject::Create("Traffic").AddComponent<TrafficSystem>();
    traffic.roads = &roads;
    traffic.maxCars = cars;
    traffic.radius = extent;  // every car of the city stays on the road
    traffic.spawnMinDistance = 0;
    traffic.SetPlayerReference(&player.transform());
    return traffic;
}

// The size each run is compared with: 10 cars for 100, 50 for 500.
long SmallerSize(long cars) { return cars >= 100 ? cars / 10 : 0; }

void RunTraffic(benchmark::State& state, const std::string& sweep, int blocks) {
    Log::SetEcho(false);
    Engine::Reset();
    const int cars = static_cast<int>(state.range(0));
    TrafficSystem& traffic = BuildTrafficCity(blocks, cars);
    // Long enough for the city to fill up and the queues at junctions to form.
    for (int i = 0; i < 300; ++i) Engine::Get().Step(kStep);
    growth::Stopwatch watch;
    watch.Start();
    for (auto _ : state) Engine::Get().Step(kStep);
    watch.Stop();
    growth::Report(state, sweep, SmallerSize(state.range(0)), watch);
    const double driving = static_cast<double>(traffic.cars().size());
    state.SetComplexityN(cars);
    state.counters["cars"] = driving;
    state.counters["per_car"] =
        benchmark::Counter(driving, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

// The city grows with its traffic: about two cars a block.
void BM_TrafficGrowingCity(benchmark::State& state) {
    RunTraffic(state, "growing", std::max(2, static_cast<int>(std::lround(std::sqrt(state.range(0) / 2.0)))));
}
BENCHMARK(BM_TrafficGrowingCity)
    ->Arg(10)->Arg(50)->Arg(100)->Arg(500)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

void BM_TrafficFixedCity(benchmark::State& state) { RunTraffic(state, "fixed", 12); }
BENCHMARK(BM_TrafficFixedCity)
    ->Arg(10)->Arg(50)->Arg(100)->Arg(500)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
