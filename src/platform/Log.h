// The engine's log: info, warning and error lines to stderr, to a file in the
// data folder once one is opened, and to an in-memory capture that tests read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to this file (created if missing).
    static void OpenFile(const std::string& path);
    static void CloseFile();
    // stderr echo is on by default; tests and benchmarks switch it off.
    static void SetEcho(bool on);

    static const std::vector<LogLine>& Captured();
    static bool Contains(std::string_view fragment);
    static size_t Count(std::string_view fragment);
    static void ClearCapture();
};

// Failures log and fall back instead of crashing: log the error, return.
#define CB_CHECK_OR_RETURN(cond, message, ...) \
    do {                                       \
        if (!(cond)) {                         \
            Log::Error(message);               \
            return __VA_ARGS__;                \
        }                                      \
    } while (0)
