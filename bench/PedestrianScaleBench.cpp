// How the city's own walkers cost as their number grows on level 1's fixed
// loops: 32 to 256 pedestrians walking the pavements as the game runs them
// (their steps, physics bodies and waypoint zones), traffic left out. The cost
// of a size is its frame less the frame of the same city with nobody walking;
// the 256 run prints its growth from 32 as "growth" (linear cost gives 8).
#include <algorithm>
#include <map>

#include "GameplayBench.h"
#include "GrowthFactor.h"
#include "ambience/PedestrianSpawner.h"
#include "ambience/Waypoint.h"

namespace {
constexpr float kSpreadSeconds = 3;  // walk between waves, so no two start on one waypoint together
constexpr int kFrames = 3600;        // every size plays the same minute of the level

std::map<long, double>& FrameOfSize() {
    static std::map<long, double> seconds;
    return seconds;
}

// Spread evenly over every loop, as many to a waypoint as the size asks.
void PeopleTheLoops(int walkers) {
    PedestrianSystemManager& city = *PedestrianSystemManager::instance;
    const int points = static_cast<int>(city.waypointObjects.size());
    for (int placed = 0; placed < walkers;) {
        const int wave = std::min(points, walkers - placed);
        for (int i = 0; i < wave; ++i) city.waypointObjects[i * points / wave]->Instatiate_Pedestrian();
        placed += wave;
        gameplay_bench::Settle(kSpreadSeconds);
    }
}

void BM_CityWalkers(benchmark::State& state) {
    gameplay_bench::Boot(0);
    const int walkers = static_cast<int>(state.range(0));
    gameplay_bench::GrowCityLife(0, walkers);
    // The zone takes in the whole city and makes nobody itself: the sweep places them all.
    if (GameObject* spawner = GameObject::FindByPath("Gameplay/Pedestrians/PedestrianSpawner")) {
        spawner->GetComponent<SphereCollider>()->radius = 2000;
        spawner->GetComponent<PedestrianSpawner>()->instantiatePediOnEnter = false;
    }
    gameplay_bench::Settle();
    PeopleTheLoops(walkers);
    growth::Stopwatch watch;
    watch.Start();
    for (auto _ : state) Engine::Get().Step(gameplay_bench::kFrame);
    watch.Stop();
    const int walking = PedestrianSystemManager::instance->curPedestiansSpawned;
    if (state.iterations() > 0) {
        const double frame = watch.seconds() / static_cast<double>(state.iterations());
        FrameOfSize()[walkers] = frame;
        auto empty = FrameOfSize().find(0), small = FrameOfSize().find(32);
        if (empty != FrameOfSize().end() && walking > 0)
            state.counters["per_walker_us"] = (frame - empty->second) * 1e6 / walking;
        if (walkers == 256 && empty != FrameOfSize().end() && small != FrameOfSize().end())
            state.counters["growth"] = (frame - empty->second) / (small->second - empty->second);
    }
    state.counters["walkers"] = walking;
    gameplay_bench::Finish();
}
BENCHMARK(BM_CityWalkers)
    ->Arg(0)->Arg(32)->Arg(64)->Arg(128)->Arg(256)
    ->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

}  // namespace
