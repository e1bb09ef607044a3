// Heap allocations the headless game makes per frame once a level has settled,
// counted by replacing the global allocator's entry points. Goal: 0 at every
// level. The timings here include the counting and are not the frame's cost.
// These are the allocator: g++ cannot tell them from callers that pair new with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameplayBench.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Past the opening cut-scenes, where the level waits for the player: what a
// frame costs in the heap when nothing new happens.
void CountFrames(benchmark::State& state) {
    gameplay_bench::Settle(30);
    long long frames = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        Engine::Get().Step(gameplay_bench::kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
    gameplay_bench::Finish();
}

void BM_AllocationsPerFrame(benchmark::State& state) {
    gameplay_bench::Boot(static_cast<int>(state.range(0)));
    CountFrames(state);
}
BENCHMARK(BM_AllocationsPerFrame)->DenseRange(0, 4)->Iterations(600);

void BM_AllocationsPerFrameBusyCity(benchmark::State& state) {
    gameplay_bench::Boot(0);
    gameplay_bench::GrowCityLife(100, 64);
    CountFrames(state);
}
BENCHMARK(BM_AllocationsPerFrameBusyCity)->Iterations(600);

}  // namespace
