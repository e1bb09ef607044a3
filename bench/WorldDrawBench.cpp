// What a frame of the world view costs in the window, the GL driver's work
// included: level 1's gameplay scene in daylight with the sun's shadows, from
// the chase view behind the player, drawn frame after frame as the window
// draws them (each sent on at once, the next begun while it is drawn, never
// more than one ahead). Only the world: no HUD, no game step. It needs a GL
// context; under the offscreen driver, held to two cores as the frame times
// are taken:
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 12,13 build/WorldDrawBench
#include <benchmark/benchmark.h>

#include "GameplayBench.h"
#include "ProcessTime.h"
#include "app/DesktopControls.h"
#include "platform/Time.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/WorldRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/view/SceneDrawList.h"
#include "platform/view/ViewCamera.h"

namespace {
void BM_WorldDraw_Chase(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::Settle();
    DesktopWindow window;
    if (!window.Open("WorldDrawBench", DesktopWindow::kDefaultWidth, DesktopWindow::kDefaultHeight)) {
        state.SkipWithError(("no window: " + window.error()).c_str());
        gameplay_bench::Finish();
        return;
    }
    {
        WorldRenderer world;
        if (!world.Init()) {
            state.SkipWithError("the world view's shaders do not build");
            gameplay_bench::Finish();
            return;
        }
        world.quality = RenderQuality::ForChoice(static_cast<int>(state.range(0)));
        ViewCamera camera;
        camera.mode = ViewCamera::Mode::Chase;
        camera.Follow(DesktopControls::ViewSubject(DesktopControls::FindLiveForm()));
        const ViewPose view = camera.Frame();
        const double before = ProcessSeconds();
        for (auto _ : state) {
            const SceneDrawList list = SceneDrawList::Collect();
            const Color sky = WorldRenderer::Background(list);
            window.BeginFrame(sky.r, sky.g, sky.b);
            world.Draw(list, view, window.width(), window.height(), Time::time());
            window.EndFrame();
            window.Present();
        }
        // The driver's drawing threads work for the frame as well as this one: what they all cost.
        state.counters["all_threads_ms"] = benchmark::Counter((ProcessSeconds() - before) * 1000,
                                                              benchmark::Counter::kAvgIterations);
    }
    gameplay_bench::Finish();
}
// The argument is the graphics choice: 1 is the default.
BENCHMARK(BM_WorldDraw_Chase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
