/*
 * Sends each line to the in-memory capture, to stderr while echo is on, and to a log file while
 * one is open. The level shortcuts go through Write, and everything shares one state object built
 * on first use.
 */
#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {
struct LogState {
    std::vector<LogLine> captured;
    size_t capturedBytes = 0;
    std::ofstream file;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // A long session would otherwise grow the capture without bound: past
    // either limit the older half goes (every save logs the whole record).
    constexpr size_t kMaxCaptured = 20000;
    constexpr size_t kMaxCapturedBytes = 8u << 20;
    // Checked before the line is added: at 20000 lines the oldest 10000 go, leaving 10001 with the
    // new one. Half the lines is not always half the bytes.
    if (s.captured.size() >= kMaxCaptured || s.capturedBytes >= kMaxCapturedBytes) {
        auto half = s.captured.begin() + static_cast<std::ptrdiff_t>(s.captured.size() / 2);
        // The sizes must be subtracted before erase destroys the lines.
        for (auto it = s.captured.begin(); it != half; ++it) s.capturedBytes -= it->text.size();
        s.captured.erase(s.captured.begin(), half);
    }
    s.captured.push_back({level, std::string(text)});
    s.capturedBytes += text.size();
    if (s.echo) std::cerr << Prefix(level) << text << '\n';
    if (s.file.is_open()) s.file << Prefix(level) << text << '\n' << std::flush;
}

void Log::OpenFile(const std::string& path) {
    auto& s = State();
    // Opening a stream that is already open fails, hence the close. A successful open also clears
    // any fail bit the close has set.
    s.file.close();
    s.file.open(path, std::ios::app);
    if (!s.file) Write(LogLevel::Warning, "Could not open log file " + path);
}

void Log::CloseFile() { State().file.close(); }
void Log::SetEcho(bool on) { State().echo = on; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

// Lines already trimmed from the capture are not counted.
size_t Log::Count(std::string_view fragment) {
    size_t n = 0;
    for (const auto& line : State().captured)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::ClearCapture() {
    State().captured.clear();
    State().capturedBytes = 0;
}
