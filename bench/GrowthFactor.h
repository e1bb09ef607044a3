// The growth factor of a sweep, printed with each of its runs as the counter
// "growth": what a step costs at this size over what it cost at the size the
// sweep compares it with (10 cars to 100, 50 to 500, 32 walkers to 256), when
// that size ran earlier in the same process. Linear cost gives the ratio of the
// sizes; a run given by --benchmark_filter alone shows none.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace growth {

// Times what the caller wraps in it, leaving out set-up and paused parts.
class Stopwatch {
  public:
    void Start() { started_ = std::chrono::steady_clock::now(); }
    void Stop() { total_ += std::chrono::steady_clock::now() - started_; }
    double seconds() const { return std::chrono::duration<double>(total_).count(); }

  private:
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration total_{0};
};

inline std::map<std::pair<std::string, long>, double>& CostOfSize() {
    static std::map<std::pair<std::string, long>, double> costs;
    return costs;
}

// Keeps this run's cost a step and, when `smaller` ran before, prints the factor from it.
inline void Report(benchmark::State& state, const std::string& sweep, long smaller, const Stopwatch& watch) {
    if (state.iterations() == 0) return;
    const double cost = watch.seconds() / static_cast<double>(state.iterations());
    CostOfSize()[{sweep, state.range(0)}] = cost;
    if (auto before = CostOfSize().find({sweep, smaller}); smaller > 0 && before != CostOfSize().end())
        state.counters["growth"] = cost / before->second;
}

}  // namespace growth
