/*
 * Checks analytics events and user properties, turns them into JSON lines and appends them to a
 * size-capped file. LogEvent and SetUserProperty check their input and build the parameter object;
 * both then go through Record, which adds the time and opens a session when one is due, and
 * Append, which rotates and writes. Nothing is recorded until collection is enabled, and
 * EngineReset turns it off again. Analytics::Current hands out this recorder unless another
 * service was set with Analytics::Use.
 */
#include "platform/services/LocalAnalytics.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/AppPaths.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
constexpr size_t kMaxEventNameLength = 40;
constexpr size_t kMaxPropertyNameLength = 24;
constexpr size_t kMaxTextValueBytes = 100;
constexpr size_t kMaxParameters = 25;

// Not owned. Null means the local recorder; a service set here must outlive its use or be replaced
// first.
Analytics* inUse = nullptr;

using Json = nlohmann::ordered_json;

// Garbage in a name must not garble the log line that refuses it.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', true, Json::error_handler_t::replace); }

bool ValidName(const std::string& name, size_t maxLength) {
    // The cast is needed because std::isalpha is undefined for negative values, which a plain char
    // holds for bytes above 0x7F on some platforms.
    if (name.empty() || name.size() > maxLength || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

// Cut at a character boundary, so the text stays valid UTF-8.
std::string Cut(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut
    // would split a character, so it moves back. With a limit of 100 and a three-byte character at
    // bytes 98 to 100, it stops at 98 and keeps 98 bytes.
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string IsoTime(std::chrono::system_clock::time_point when) {
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Whole seconds go to the calendar fields and the rest to the fraction: 1500 ms is second 1
    // and ".500".
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
    return text;
}
}  // namespace

Analytics& Analytics::Current() { return inUse ? *inUse : LocalAnalytics::Get(); }

void Analytics::Use(Analytics* service) { inUse = service; }

LocalAnalytics::LocalAnalytics() : clock_([] { return std::chrono::system_clock::now(); }) {
    Engine::Get().AddSystem(this);
}

LocalAnalytics& LocalAnalytics::Get() {
    static LocalAnalytics analytics;
    return analytics;
}

std::string LocalAnalytics::FilePath() { return AppPaths::InDataFolder("analytics.jsonl"); }
std::string LocalAnalytics::RotatedFilePath() { return AppPaths::InDataFolder("analytics.1.jsonl"); }

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::seconds timeout) {
    // A refused time-out leaves the earlier one in force.
    if (timeout.count() <= 0) {
        Log::Warning("Analytics session time-out must be above 0 seconds; keeping " +
                     std::to_string(sessionTimeout_.count()));
        return;
    }
    sessionTimeout_ = timeout;
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (!enabled_) return;
    if (!ValidName(name, kMaxPropertyNameLength)) {
        Log::Warning("Analytics user property " + Quoted(name) + " refused: not a valid name");
        return;
    }
    Json params = {{"name", name}, {"value", Cut(value, kMaxTextValueBytes)}};
    // The replace handler swaps invalid UTF-8 for a replacement character; the library's default
    // would throw here.
    Record("user_property", params.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_) return;
    if (!ValidName(name, kMaxEventNameLength)) {
        Log::Warning("Analytics event " + Quoted(name) + " refused: not a valid name");
        return;
    }
    Json params = Json::object();
    for (const auto& parameter : parameters) {
        if (!ValidName(parameter.name, kMaxEventNameLength)) {
            Log::Warning("Analytics event " + name + ": parameter " + Quoted(parameter.name) +
                         " dropped: not a valid name");
            continue;
        }
        // A repeated name overwrites its earlier value and adds no entry, so it passes even when
        // 25 are stored; only a new 26th name is dropped.
        if (params.size() >= kMaxParameters && !params.contains(parameter.name)) {
            Log::Warning("Analytics event " + name + ": parameter " + parameter.name + " dropped: over " +
                         std::to_string(kMaxParameters) + " parameters");
            continue;
        }
        if (const double* number = std::get_if<double>(&parameter.value)) {
            // JSON has no way to write NaN or infinity as a number.
            if (!std::isfinite(*number)) {
                Log::Warning("Analytics event " + name + ": parameter " + parameter.name +
                             " dropped: not a finite number");
                continue;
            }
            params[parameter.name] = *number;
        } else {
            params[parameter.name] = Cut(std::get<std::string>(parameter.value), kMaxTextValueBytes);
        }
    }
    Record(name, params.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// paramsJson is spliced in as it stands, so it must already be valid JSON on a single line.
void LocalAnalytics::Record(const std::string& name, const std::string& paramsJson) {
    auto now = clock_();
    // The gap is measured from the previous event, not from the session's start. At the default of
    // 30 minutes, a gap of exactly 30:00 continues the session and anything longer opens a new
    // one.
    if (!lastEvent_ || now - *lastEvent_ > sessionTimeout_) {
        ++sessionNumber_;
        Append("{\"time\":" + Quoted(IsoTime(now)) + ",\"name\":\"session_start\",\"params\":{\"session_number\":" +
               std::to_string(sessionNumber_) + "}}\n");
    }
    lastEvent_ = now;
    Append("{\"time\":" + Quoted(IsoTime(now)) + ",\"name\":" + Quoted(name) + ",\"params\":" + paramsJson + "}\n");
}

bool LocalAnalytics::Append(const std::string& line) {
    const std::string path = FilePath();
    std::error_code error;
    // A missing file sets error, so it does not count as full and fopen creates it.
    uintmax_t size = std::filesystem::file_size(path, error);
    // The new line counts too: with a cap of 16384, a 16300-byte file takes 84 more bytes but
    // rotates before a line of 100.
    bool full = !error && size + line.size() > maxFileBytes_;
    if (full) std::filesystem::rename(path, RotatedFilePath(), error);
    // A file that cannot be rotated must not grow past its cap.
    std::FILE* file = full && error ? nullptr : std::fopen(path.c_str(), "ab");
    bool written = file && std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Buffered bytes may reach the disk only on close, so a failure here also means the line was
    // not written.
    if (file && std::fclose(file) != 0) written = false;
    // Only the log message is held back after the first failure; later lines still try to write.
    if (!written && !writeFailed_) {
        writeFailed_ = true;
        Log::Error("Analytics cannot write " + path + "; its events are dropped");
    }
    return written;
}

void LocalAnalytics::SetMaxFileBytes(uintmax_t bytes) { maxFileBytes_ = std::max(bytes, kMinimumMaxFileBytes); }

void LocalAnalytics::SetWallClock(WallClock clock) { clock_ = std::move(clock); }

// Files already written stay where they are, but session numbers start again from 1.
void LocalAnalytics::EngineReset() {
    enabled_ = false;
    sessionTimeout_ = kDefaultSessionTimeout;
    lastEvent_.reset();
    sessionNumber_ = 0;
    writeFailed_ = false;
    maxFileBytes_ = kDefaultMaxFileBytes;
    clock_ = [] { return std::chrono::system_clock::now(); };
}
