/*
 * Builds one tab-separated row per frame from the differences between clock readings. Begin takes
 * the reading that both the frame and its first part start from, Mark charges the time since the
 * last reading to a part and moves that reading on, and End measures against the frame's start and
 * stores the row. Notes go into the row being built, so they belong between Begin and End.
 */
#include "app/FrameTrace.h"

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <string_view>

namespace {
double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}
}  // namespace

FrameTrace::Clocks FrameTrace::Clocks::Now() {
    // RUSAGE_THREAD counts only the calling thread, so Begin, Mark and End must run on the same
    // thread for their differences to mean anything.
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {std::chrono::steady_clock::now(), CpuMs(CLOCK_THREAD_CPUTIME_ID), CpuMs(CLOCK_PROCESS_CPUTIME_ID),
            usage.ru_nvcsw, usage.ru_nivcsw};
}

void FrameTrace::Begin(int64_t frame) {
    if (!on_) return;
    current_ = Line{};
    current_.frame = frame;
    frameStart_ = partStart_ = Clocks::Now();
}

void FrameTrace::Mark(const char* part) {
    if (!on_) return;
    const Clocks now = Clocks::Now();
    const double ms = std::chrono::duration<double, std::milli>(now.wall - partStart_.wall).count();
    // Wall time less the CPU time this thread used in the same stretch: 8 ms on the wall with 5 ms
    // of CPU leaves 3 ms off the core.
    const double offCpuMs = ms - (now.threadCpuMs - partStart_.threadCpuMs);
    partStart_ = now;
    // A part run more than once in a frame (the steps of a replay) adds up on its one column.
    for (Part& known : current_.parts)
        if (std::string_view(known.name) == part) {
            known.ms += ms;
            known.offCpuMs += offCpuMs;
            return;
        }
    // The name is kept as a bare pointer, so it must outlive the trace, as a string literal does.
    current_.parts.push_back({part, ms, offCpuMs});
}

void FrameTrace::Note(const std::string& what) {
    if (!on_) return;
    current_.notes += (current_.notes.empty() ? "" : "; ") + what;
}

void FrameTrace::Count(const char* what, size_t count) {
    if (!on_) return;
    // These counts outlive the frame's line. The first count given for a name is only stored, with
    // no note.
    for (auto& [name, last] : counts_)
        if (std::string_view(name) == what) {
            if (last != count) Note(std::string(what) + " " + std::to_string(last) + " -> " + std::to_string(count));
            last = count;
            return;
        }
    counts_.emplace_back(what, count);
}

void FrameTrace::End(double frameSeconds) {
    if (!on_) return;
    const Clocks now = Clocks::Now();
    current_.frameMs = frameSeconds * 1e3;
    current_.mainCpuMs = now.threadCpuMs - frameStart_.threadCpuMs;
    current_.allCpuMs = now.processCpuMs - frameStart_.processCpuMs;
    current_.waits = now.waits - frameStart_.waits;
    current_.givenWay = now.givenWay - frameStart_.givenWay;
    lines_.push_back(std::move(current_));
}

std::string FrameTrace::Text() const {
    std::string text = "frame\tframe_ms\tmain_cpu_ms\tall_cpu_ms\twaits\tgiven_way";
    if (!lines_.empty())
        for (const Part& part : lines_.front().parts)
            text += std::string("\t") + part.name + "_ms\t" + part.name + "_off_cpu_ms";
    text += "\tnotes\n";
    for (const Line& line : lines_) {
        text += std::to_string(line.frame) + "\t" + Ms(line.frameMs) + "\t" + Ms(line.mainCpuMs) + "\t" +
                Ms(line.allCpuMs) + "\t" + std::to_string(line.waits) + "\t" + std::to_string(line.givenWay);
        for (const Part& part : line.parts) text += "\t" + Ms(part.ms) + "\t" + Ms(part.offCpuMs);
        text += "\t" + line.notes + "\n";
    }
    return text;
}
