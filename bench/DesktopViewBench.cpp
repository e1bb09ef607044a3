// What the window pays each frame before any drawing: reading the scene into
// the world view's draw list, and walking the HUD. A city of a few hundred
// colliders and a HUD of a few dozen elements, as the gameplay scene has.
#include <benchmark/benchmark.h>

#include "GameplayBench.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/roads/RoadNetwork.h"
#include "platform/roads/StreetGrid.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/view/HudLayout.h"
#include "platform/view/MinimapPicture.h"
#include "platform/view/SceneDrawList.h"

namespace {
constexpr int kBlocksPerSide = 12;  // 144 buildings and their streets
constexpr int kZones = 200;
constexpr int kPanels = 8, kElementsPerPanel = 6;

void BuildCity() {
    GameObject& city = GameObject::Create("City");
    city.AddComponent<RoadNetwork>().graph =
        StreetGrid{kBlocksPerSide, kBlocksPerSide, 40, {0, 0, 0}}.Build();
    for (int x = 0; x < kBlocksPerSide; ++x)
        for (int z = 0; z < kBlocksPerSide; ++z) {
            GameObject& block = GameObject::Create("Block", &city);
            block.transform().SetPosition({x * 40.0f + 20, 8, z * 40.0f + 20});
            block.AddComponent<BoxCollider>().size = {28, 16, 28};
        }
    for (int i = 0; i < kZones; ++i) {
        GameObject& zone = GameObject::Create("Coin", &city);
        zone.tag = i % 2 ? "Pickups" : "ParkingPoint";
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
    }
}

void BuildHud() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    for (int p = 0; p < kPanels; ++p) {
        GameObject& panel = GameObject::Create("Panel", &canvas);
        panel.AddComponent<RectTransform>();
        for (int e = 0; e < kElementsPerPanel; ++e) {
            GameObject& element = GameObject::Create("Element", &panel);
            element.AddComponent<RectTransform>();
            if (e % 3 == 0) element.AddComponent<Text>().text = "Cash 1,250";
            if (e % 3 == 1)
                GameObject::Create("Label", &element.AddComponent<Button>().gameObject())
                    .AddComponent<Text>()
                    .text = "Accept";
            if (e % 3 == 2) element.AddComponent<Image>().SetFillAmount(0.5f);
        }
        if (p % 2) panel.SetActive(false);
    }
}

void BM_SceneDrawList(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    BuildCity();
    for (auto _ : state) benchmark::DoNotOptimize(SceneDrawList::Collect());
    Engine::Reset();
}
BENCHMARK(BM_SceneDrawList);

void BM_HudLayout(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    BuildCity();  // the walk passes over the whole scene to find the canvases
    BuildHud();
    for (auto _ : state) benchmark::DoNotOptimize(HudLayout::Collect({1280, 720}));
    Engine::Reset();
}
BENCHMARK(BM_HudLayout);

// The minimap inset of the gameplay scene: its streets, the route and the
// markers, each read through the world placement of objects deep in the scene.
void BM_MinimapPicture(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::Settle();
    for (auto _ : state) benchmark::DoNotOptimize(MinimapPicture::Collect());
    state.counters["shown"] = MinimapPicture::Collect().shown;
    gameplay_bench::Finish();
}
BENCHMARK(BM_MinimapPicture)->Unit(benchmark::kMicrosecond);
}  // namespace
