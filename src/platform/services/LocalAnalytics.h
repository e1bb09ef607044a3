// Analytics recorded on this machine: one JSON line per event,
// {"time": ISO-8601 UTC, "name": ..., "params": {...}}, appended to
// analytics.jsonl in the data folder. Names must be 1-40 letters, digits or
// underscores starting with a letter (user properties 1-24); text values are
// cut to 100 bytes; numbers must be finite. The file is capped: past the cap
// it becomes analytics.1.jsonl (replacing the older one) and a new file
// starts, so at most two caps' worth is ever kept. A file that cannot be
// written is reported once; its events are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/EngineSystem.h"
#include "platform/services/Analytics.h"

class LocalAnalytics : public Analytics, public EngineSystem {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr uintmax_t kDefaultMaxFileBytes = 1024 * 1024;
    static constexpr uintmax_t kMinimumMaxFileBytes = 16 * 1024;
    static constexpr std::chrono::seconds kDefaultSessionTimeout{30 * 60};

    static LocalAnalytics& Get();

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetSessionTimeoutDuration(std::chrono::seconds timeout) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

    bool collectionEnabled() const { return enabled_; }
    std::chrono::seconds sessionTimeout() const { return sessionTimeout_; }
    static std::string FilePath();
    static std::string RotatedFilePath();

    // For tests: a smaller cap (not below the minimum) and a clock of their own.
    void SetMaxFileBytes(uintmax_t bytes);
    void SetWallClock(WallClock clock);

    // A new run starts with collection off, no session and a fresh chance to write.
    void EngineReset() override;

private:
    LocalAnalytics();
    void Record(const std::string& name, const std::string& paramsJson);
    bool Append(const std::string& line);

    bool enabled_ = false;
    std::chrono::seconds sessionTimeout_ = kDefaultSessionTimeout;
    std::optional<std::chrono::system_clock::time_point> lastEvent_;
    int64_t sessionNumber_ = 0;
    uintmax_t maxFileBytes_ = kDefaultMaxFileBytes;
    bool writeFailed_ = false;
    WallClock clock_;
};
