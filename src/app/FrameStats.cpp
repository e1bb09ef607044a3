/*
 * Turns the stored frame times, kept in seconds, into millisecond percentiles and a one-line
 * report.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double FrameStats::PercentileMs(double percent) const {
    if (frames_.empty()) return 0;
    std::vector<double> sorted = frames_;
    std::sort(sorted.begin(), sorted.end());
    // With 10 frames, 95 percent gives ceil(9.5) = 10, so index 9, the slowest frame. 0 percent
    // gives rank 0, which the next line holds at index 0.
    const double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100 * static_cast<double>(sorted.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[index] * 1000;
}

double FrameStats::MaxMs() const {
    return frames_.empty() ? 0 : *std::max_element(frames_.begin(), frames_.end()) * 1000;
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu  p50 %.1f ms  p95 %.1f ms  p99 %.1f ms  max %.1f ms", count(),
                  PercentileMs(50), PercentileMs(95), PercentileMs(99), MaxMs());
    return line;
}
