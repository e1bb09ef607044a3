// Costs of finding the way: the crowd's step for the city's walkers, and a
// minimap route across a large street grid.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "GrowthFactor.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/Navigation.h"
#include "platform/roads/StreetGrid.h"

namespace {
// The test city grown to 4 x 4 blocks: 30 m buildings, 10 m streets.
constexpr int kBlocks = 4;
constexpr float kPitch = 40;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 3600;  // a minute of walking

Vec3 RandomStreetPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> line(0, kBlocks);
    std::uniform_real_distribution<float> along(0, kBlocks * kPitch);
    float across = line(rng) * kPitch;
    return rng() % 2 ? Vec3(across, 0, along(rng)) : Vec3(along(rng), 0, across);
}

void BuildCity() {
    NavMeshBuilder builder;
    float size = kBlocks * kPitch + 10;
    builder.AddWalkableRectangle({kBlocks * kPitch / 2, 0, kBlocks * kPitch / 2}, {size, size});
    for (int column = 0; column < kBlocks; ++column)
        for (int row = 0; row < kBlocks; ++row)
            builder.AddObstacle({20 + column * kPitch, 5, 20 + row * kPitch}, {15, 5, 15});
    builder.Build();
}

void CrowdUpdate(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    BuildCity();
    std::mt19937 rng(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = GameObject::Create("Walker");
        o.transform().SetPosition(RandomStreetPoint(rng));
        agents.push_back(&o.AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(RandomStreetPoint(rng));
    }
    Navigation& navigation = Navigation::Get();
    // Walkers that arrived set off again, so the crowd stays busy the whole run.
    int frame = 0;
    auto sendOffArrived = [&] {
        if (++frame % 60 != 0) return;
        for (NavMeshAgent* agent : agents)
            if (!agent->hasPath()) agent->SetDestination(RandomStreetPoint(rng));
    };
    // Past the first trips, which all start on one step: the crowd as it walks from then on.
    for (int i = 0; i < kSteps; ++i) {
        navigation.BeforeUpdate(kStep);
        sendOffArrived();
    }
    growth::Stopwatch watch;
    for (auto _ : state) {
        watch.Start();
        navigation.BeforeUpdate(kStep);
        watch.Stop();
        state.PauseTiming();
        sendOffArrived();
        state.ResumeTiming();
    }
    // 256 walkers against 32: linear cost gives 8.
    growth::Report(state, "crowd", state.range(0) == 256 ? 32 : 0, watch);
    const double walking = static_cast<double>(navigation.agentsInCrowd());
    state.SetComplexityN(state.range(0));
    state.counters["agents"] = walking;
    state.counters["per_agent"] =
        benchmark::Counter(walking, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
// Growth at a fixed area: a crowd that costs the same per walker as it grows is linear; the
// 256-walker run prints its growth factor from 32. Every size walks the same minute, so each
// is measured over the same mix of trips.
BENCHMARK(CrowdUpdate)
    ->Arg(32)->Arg(64)->Arg(128)->Arg(256)
    ->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN)->Iterations(kSteps);

void RouteQuery(benchmark::State& state) {
    Log::SetEcho(false);
    StreetGrid grid;
    grid.blocksX = grid.blocksZ = 20;
    RoadGraph city = grid.Build();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coordinate(0, 20 * grid.blockSize);
    std::vector<std::pair<Vec3, Vec3>> trips;
    for (int i = 0; i < 256; ++i)
        trips.push_back({{coordinate(rng), 0, coordinate(rng)}, {coordinate(rng), 0, coordinate(rng)}});
    size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = trips[next++ % trips.size()];
        benchmark::DoNotOptimize(city.FindPath(from, to));
    }
}
BENCHMARK(RouteQuery)->Unit(benchmark::kMicrosecond);
}  // namespace
