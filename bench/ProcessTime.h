// The CPU time the whole process has spent, every thread counted: a window
// bench's drawing threads (the software GL driver's among them) work while
// the main thread waits, so its wall time alone hides what a frame costs.
#pragma once

#include <sys/resource.h>

inline double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
