// A line per window frame, for --frame-trace: how long each part of the frame
// took, how much of that the main thread spent off its core (waiting for the
// renderer's threads, or made to give way to them), and what happened in it,
// so the slow frames that the percentiles only count can be told apart.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class FrameTrace {
  public:
    // Off, every call returns at once: the loop marks its parts either way.
    explicit FrameTrace(bool on) : on_(on) {}

    // Starts a frame's line; its parts are timed from here.
    void Begin(int64_t frame);
    // Closes the part of the frame that ran since the last mark.
    void Mark(const char* part);
    // Something that happened this frame and may explain its time.
    void Note(const std::string& what);
    // Notes how many of `what` there are when it differs from the last frame's count.
    void Count(const char* what, size_t count);
    // Closes the frame's line with the whole frame's time, its wait included.
    void End(double frameSeconds);

    // The header and every line, tab-separated.
    std::string Text() const;

  private:
    struct Clocks {
        std::chrono::steady_clock::time_point wall;
        double threadCpuMs = 0;
        double processCpuMs = 0;
        long waits = 0;     // times the thread gave up its core to wait
        long givenWay = 0;  // times it was made to give its core to another thread
        static Clocks Now();
    };
    struct Part {
        const char* name;
        double ms = 0;
        double offCpuMs = 0;
    };
    struct Line {
        int64_t frame = 0;
        double frameMs = 0;
        double mainCpuMs = 0;
        // Every thread's, the renderer's included: what the frame cost the machine. The kernel
        // credits another thread's time when it stops or at a tick, so this is only a frame's
        // worth and no part's.
        double allCpuMs = 0;
        long waits = 0, givenWay = 0;
        std::vector<Part> parts;
        std::string notes;
    };

    bool on_;
    std::vector<Line> lines_;
    std::vector<std::pair<const char*, size_t>> counts_;
    Line current_;
    Clocks frameStart_, partStart_;
};
