// What the HUD costs a frame in the window, the GL driver's work included:
// level 1's gameplay HUD with its minimap, under the level's opening page or
// in play, read from the scene, laid out and drawn over a cleared screen
// frame after frame as the window draws them.
// Only the HUD: no world, no game step. It needs a GL context; under the
// offscreen driver, held to two cores as the frame times are taken:
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 12,13 build/HudDrawBench
#include <benchmark/benchmark.h>

#include "GameplayBench.h"
#include "ProcessTime.h"
#include "app/KeyCaps.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/GameObject.h"
#include "platform/desktop/HudRenderer.h"
#include "platform/ui/Button.h"
#include "platform/view/HudLayout.h"
#include "platform/view/MinimapPicture.h"

namespace {
// The level's opening pages, turned as the player turns them, so the HUD is the one seen in play.
void StartLevel() {
    for (const char* path : {"Gameplay/Canvas/ObjectivePanelNew/Next", "Gameplay/Canvas/ObjectivePanelNew/Next",
                             "Gameplay/Canvas/ObjectivePanelNew/Page2/Start"}) {
        GameObject* object = GameObject::FindByPath(path);
        Button* button = object && object->activeInHierarchy() ? object->GetComponent<Button>() : nullptr;
        if (button) button->Press();
        gameplay_bench::Settle(0.5f);
    }
}

void BM_HudDraw_Gameplay(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::Settle();
    if (state.range(0) == 1) StartLevel();
    DesktopWindow window;
    if (!window.Open("HudDrawBench", DesktopWindow::kDefaultWidth, DesktopWindow::kDefaultHeight)) {
        state.SkipWithError(("no window: " + window.error()).c_str());
        gameplay_bench::Finish();
        return;
    }
    HudRenderer hud;
    const Vec2 size{static_cast<float>(window.width()), static_cast<float>(window.height())};
    const double before = ProcessSeconds();
    for (auto _ : state) {
        HudLayout layout = HudLayout::Collect(size);
        window.BeginFrame(0.5f, 0.6f, 0.7f);
        KeyCaps::Mark(layout, nullptr);
        hud.DrawMinimap(MinimapPicture::Collect(), layout);
        benchmark::DoNotOptimize(hud.Draw(layout, 0));
        window.EndFrame();
        window.Present();
    }
    // The driver's drawing threads work for the frame as well as this one: what they all cost.
    state.counters["all_threads_ms"] =
        benchmark::Counter((ProcessSeconds() - before) * 1000, benchmark::Counter::kAvgIterations);
    gameplay_bench::Finish();
}
// The argument: 0 with the opening page up, 1 in play.
BENCHMARK(BM_HudDraw_Gameplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
