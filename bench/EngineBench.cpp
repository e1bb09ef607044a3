// Costs of the frame loop: dispatching Update to many components against a
// bare loop of virtual calls over the same objects, and resuming routines,
// with the heap allocations each one makes in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// Running total of calls to the replaced operator new. Frees never lower it, so the benchmarks
// read it before and after their loop and take the difference.
std::atomic<size_t> allocations{0};
}  // namespace

// Kept out of line: inlined, the compiler pairs the free with the new it can
// see and warns of a mismatch that is not there.
[[gnu::noinline]] void* operator new(size_t size) {
    // Relaxed order is enough, since the count guards no other data.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation here, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
[[gnu::noinline]] void* operator new[](size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {
constexpr int kComponents = 10'000;
constexpr int kRoutines = 10'000;
constexpr float kFrame = 1.0f / 60.0f;

class Spinner : public Component {
  public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

// The returned pointers are borrowed: the callers use them only until their closing Engine::Reset.
std::vector<Component*> MakeSpinners() {
    Log::SetEcho(false);
    Engine::Reset();
    std::vector<Component*> spinners;
    spinners.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i)
        spinners.push_back(&GameObject::Create("Spinner").AddComponent<Spinner>());
    Engine::Get().Step(kFrame);  // past Start, into the Update pass
    return spinners;
}

void BM_EngineStepUpdate(benchmark::State& state) {
    auto spinners = MakeSpinners();
    // Read after the set-up, so creating the spinners and their first step are not counted.
    size_t before = allocations.load();
    for (auto _ : state) Engine::Get().Step(kFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
    // The rate flag multiplies by the iterations and divides by the time, and kInvert turns that
    // into time per component: a 50 us frame over 10,000 components shows 5 ns.
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_EngineStepUpdate);

void BM_PlainVirtualUpdateLoop(benchmark::State& state) {
    auto spinners = MakeSpinners();
    for (auto _ : state) {
        for (Component* c : spinners) c->Update();
        // Makes the compiler treat the angles as read elsewhere, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_PlainVirtualUpdateLoop);

// The numeric values are the benchmark's arguments, so a run's "wait" label 0, 1 or 2 follows this
// order.
enum class WaitUsed { NextFrame, GameTime, Until };

class Looper : public Component {
  public:
    long resumes = 0;
    // Never finishes: each pass suspends once and adds one to the shared count when it resumes.
    Routine Loop(WaitUsed wait) {
        for (;;) {
            switch (wait) {
                case WaitUsed::NextFrame:
                    co_await NextFrame();
                    break;
                case WaitUsed::GameTime:
                    // Shorter than a frame of about 0.0167 s, so one step is enough to end the
                    // wait.
                    co_await Wait(0.001f);
                    break;
                case WaitUsed::Until: {
                    // Taken before suspending, so the condition is false in this frame and true
                    // from the next.
                    int64_t frame = Time::frameCount();
                    co_await WaitUntil([frame] { return Time::frameCount() > frame; });
                    break;
                }
            }
            ++resumes;
        }
    }
};

// Only the routines run: the per-frame passes are empty, so the frame's time
// is the routines' resumes.
void BM_RoutineResume(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    auto& looper = GameObject::Create("Looper").AddComponent<Looper>();
    auto wait = static_cast<WaitUsed>(state.range(0));
    for (int i = 0; i < kRoutines; ++i) looper.StartRoutine(looper.Loop(wait));
    // Starting the routines and their first waits stay outside the count.
    for (int i = 0; i < 3; ++i) Engine::Get().Step(kFrame);

    size_t before = allocations.load();
    long resumesBefore = looper.resumes;
    for (auto _ : state) Engine::Get().Step(kFrame);
    long resumes = looper.resumes - resumesBefore;
    // 100 iterations must give exactly 1,000,000 resumes; otherwise per_resume, which assumes
    // kRoutines of them each frame, would mislead.
    if (resumes != static_cast<long>(state.iterations()) * kRoutines)
        state.SkipWithError("a routine missed a frame");

    state.counters["allocs_per_resume"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(resumes);
    state.counters["per_resume"] = benchmark::Counter(
        kRoutines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Reset();
}
BENCHMARK(BM_RoutineResume)
    ->ArgName("wait")
    ->Arg(static_cast<int>(WaitUsed::NextFrame))
    ->Arg(static_cast<int>(WaitUsed::GameTime))
    ->Arg(static_cast<int>(WaitUsed::Until));
}  // namespace
