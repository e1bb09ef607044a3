// What the world view costs the CPU each frame before the GPU takes over:
// reading the scene into the draw list and planning the frame (culling to the
// view and the draw distance, sorting, choosing shadow casters, building the
// rain's and the lamps' vertices). The gameplay scene as shipped, and the
// city with its look grown to ten times its blocks, in daylight with the sun's
// shadows and in the rain at night, at the best graphics choice.
#include <benchmark/benchmark.h>

#include "GameplayBench.h"
#include "content/CityBuilder.h"
#include "content/GameplayBuild.h"
#include "platform/Time.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"
#include "platform/view/WorldFrame.h"

namespace {
constexpr float kAspect = 1280.0f / 720.0f;

void Measure(benchmark::State& state, const ViewPose& view) {
    const RenderQuality best = RenderQuality::ForChoice(3);
    size_t drawn = 0, casters = 0, meshes = 0;
    for (auto _ : state) {
        const SceneDrawList list = SceneDrawList::Collect();
        const WorldFrame frame = WorldFrame::Plan(list, view, kAspect, best, Time::time());
        benchmark::DoNotOptimize(frame.opaque.data());
        meshes = list.meshes.size();
        drawn = frame.opaque.size() + frame.blended.size();
        casters = frame.staticCasters.size() + frame.movingCasters.size();
    }
    state.counters["meshes"] = static_cast<double>(meshes);
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["casters"] = static_cast<double>(casters);
}

// Ten times the shipped city's 16 blocks, with the shipped streets' width and heights.
void BuildBigCity(bool rainyNight) {
    Log::SetEcho(false);
    Engine::Reset();
    GameplayBuild build;
    build.root = &GameObject::Create("Gameplay");
    BuildCity(build, nlohmann::json::parse(R"({
        "streets": { "blocksX": 16, "blocksZ": 10, "blockSize": 40, "width": 12 },
        "buildingHeight": [8, 22],
        "points": { "Restaurant_Pizza": { "at": [324.5, 0, 220], "yaw": 270 },
                    "Customer_0": { "at": [366, 0, 204.5], "yaw": 180 } }
    })"));
    GameObject& sun = GameObject::Create("Sun", build.root.get());
    sun.transform().SetRotation(EulerDegrees(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    light.shadows = true;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDensity(0.01f);
    if (!rainyNight) return;
    sun.SetActive(false);
    auto& rain = GameObject::Create("Rain", build.root.get()).AddComponent<ParticleEffect>();
    rain.look = ParticleLook::Rain;
    rain.duration = 1e6f;
    rain.count = 2500;
    rain.aroundView = true;
}

// From a rider's height in the middle of the city, up a long street.
const ViewPose kStreetView{{320, 3, 150}, {320, 1.5f, 170}};

void BM_WorldFrame_TenTimesTheCity_Day(benchmark::State& state) {
    BuildBigCity(false);
    Measure(state, kStreetView);
    Engine::Reset();
}
BENCHMARK(BM_WorldFrame_TenTimesTheCity_Day)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame_TenTimesTheCity_RainyNight(benchmark::State& state) {
    BuildBigCity(true);
    Measure(state, kStreetView);
    Engine::Reset();
}
BENCHMARK(BM_WorldFrame_TenTimesTheCity_RainyNight)->Unit(benchmark::kMicrosecond);

// The shipped gameplay scene of level 1, its traffic and pedestrians about, seen from the start.
void BM_WorldFrame_ShippedScene(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::Settle();
    Measure(state, {{2, 3, -2}, {2, 1.5f, 18}});
    gameplay_bench::Finish();
}
BENCHMARK(BM_WorldFrame_ShippedScene)->Unit(benchmark::kMicrosecond);
}  // namespace
