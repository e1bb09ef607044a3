// The window's frame times over a run, for --frame-stats: the middle, the
// slow tail and the worst frame, which an average hides.
#pragma once

#include <string>
#include <vector>

class FrameStats {
  public:
    void Add(double seconds) { frames_.push_back(seconds); }
    size_t count() const { return frames_.size(); }
    // The frame time at or below which `percent` of the frames fall, in
    // milliseconds (nearest rank); 0 with no frames.
    double PercentileMs(double percent) const;
    double MaxMs() const;
    // "frames 1234  p50 8.1 ms  p95 12.0 ms  p99 15.2 ms  max 31.0 ms"
    std::string Summary() const;

  private:
    std::vector<double> frames_;
};
