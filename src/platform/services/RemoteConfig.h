// The remote configuration service: local defaults, values fetched from a
// configuration address and made current by Activate, each value with its
// source. The address is the --config-url option, else the environment
// variable CITYBITE_CONFIG_URL, else the stored setting "RemoteConfigUrl";
// with none, a fetch fails at once without sending anything and every value
// stays at its default (the normal offline start).
//
// The answer must be a JSON object of scalars, at most 64 KiB and 256 keys:
// strings are kept as they are, numbers in their shortest form, booleans as
// "true"/"false"; nested values and nulls are left out with a warning. A 429
// answer throttles fetching for its Retry-After seconds (60 without one);
// fetches asked for meanwhile fail as throttled without sending.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/services/OutsideWork.h"

enum class ValueSource { Static, Default, Remote };

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(ValueSource source, std::string text) : source_(source), text_(std::move(text)) {}

    ValueSource source() const { return source_; }
    const std::string& StringValue() const { return text_; }
    // A finite number written out in full ("nan", "inf" and "12abc" are not).
    std::optional<double> DoubleValue() const;
    // "true"/"false"/"1"/"0", in any case, surrounding space ignored.
    std::optional<bool> BooleanValue() const;

private:
    ValueSource source_ = ValueSource::Static;
    std::string text_;
};

enum class LastFetchStatus { NoFetchYet, Pending, Success, Failure };
enum class FetchFailureReason { None, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    std::optional<int64_t> fetchTime;          // WallClock ticks of the last successful fetch
    std::optional<int64_t> throttledEndTime;   // WallClock ticks until which the last 429 held fetching back
    std::string lastFailure;                   // why the last fetch failed, for the log
};

struct FetchResult {
    bool failed = false;
    std::string detail;
    bool addressMissing = false;  // nothing to ask: retrying cannot help
};

class RemoteConfig : public EngineSystem {
public:
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    static constexpr size_t kMaxKeys = 256;
    static constexpr double kDefaultConnectTimeoutSeconds = 3;
    static constexpr double kDefaultDeadlineSeconds = 10;
    static constexpr double kDefaultThrottleSeconds = 60;
    static constexpr double kMaxThrottleSeconds = 3600;
    static constexpr const char* kAddressVariable = "CITYBITE_CONFIG_URL";
    static constexpr const char* kAddressSetting = "RemoteConfigUrl";

    static RemoteConfig& Get();

    // The address in use by the order above; empty when none is given.
    static std::string Address();

    void SetDefaults(const std::map<std::string, std::string>& defaults);
    void SetDefault(const std::string& key, const std::string& value);
    // Fetches the values (kept aside until Activate); `done` runs in a later
    // frame while `owner` lives. A fetched set is reused while younger than
    // `cacheLifetimeSeconds` (0: always ask the server).
    void Fetch(WorkOwner owner, double cacheLifetimeSeconds, std::function<void(FetchResult)> done);
    // Makes the fetched values current; `done` (later frame) hears whether
    // anything new was activated.
    void Activate(WorkOwner owner, std::function<void(bool activated)> done);

    // Keys with a default or a current remote value, in order.
    std::vector<std::string> Keys() const;
    ConfigValue GetValue(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }

    // How long a fetch may take: to connect, and in all.
    void SetTimeouts(double connectSeconds, double deadlineSeconds);

    // A fresh run: no defaults, no values, no fetch yet.
    void EngineReset() override;

private:
    RemoteConfig();
    void Received(const struct HttpResponse& response, FetchResult& result);
    void StartThrottle(double seconds);
    bool Throttled() const;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool fetchedPending_ = false;
    std::optional<int64_t> fetchedAtRealTicks_;
    std::optional<int64_t> throttledUntilRealTicks_;
    ConfigInfo info_;
    double connectSeconds_ = kDefaultConnectTimeoutSeconds;
    double deadlineSeconds_ = kDefaultDeadlineSeconds;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);  // owner of its own deliveries
};

// The shortest text that reads back as the same number: 2.5 is "2.5", 30 is "30".
std::string ShortestNumberText(double value);

// Reads an answer's body as configuration values; warnings for what it leaves
// out go to `warnings`, and nothing comes back for a body it refuses whole.
std::optional<std::map<std::string, std::string>> ParseConfigValues(const std::string& body,
                                                                      std::vector<std::string>& warnings,
                                                                      std::string& refusal);
