/*
 * Fetches a flat JSON object over HTTP and serves its entries as text values, with local defaults
 * beneath them. Fetch tries the cache, the throttle and the address in that order, and sends a
 * request only if none of them settles the matter; Received then stores the answer or records the
 * failure. Fetched values wait in fetched_ until Activate copies them to active_, which GetValue
 * reads before defaults_. Deliveries belong to life_, which EngineReset replaces so that answers
 * meant for an earlier run are dropped.
 */
#include "platform/services/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/services/HttpGet.h"

namespace {
constexpr size_t kMaxKeyLength = 256;

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool PrintableKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength) return false;
    // Only control characters and DEL are refused; bytes from 0x80 up pass, so keys may hold UTF-8
    // text.
    return std::none_of(key.begin(), key.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// Retry-After in whole seconds; a date or anything else gets the default.
double ThrottleSeconds(const std::optional<std::string>& retryAfter) {
    if (!retryAfter) return RemoteConfig::kDefaultThrottleSeconds;
    std::string text = Trimmed(*retryAfter);
    long seconds = 0;
    // The number must use up the whole text: "120" is taken, while "120s", a date or a value too
    // large for a long falls back to the default.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        Log::Warning("Remote configuration: Retry-After " + Quoted(text) + " is not a number of seconds; waiting " +
                     ShortestNumberText(RemoteConfig::kDefaultThrottleSeconds) + " s");
        return RemoteConfig::kDefaultThrottleSeconds;
    }
    // Zero and negative waits become 1 second, and "7200" becomes 3600.
    return std::clamp(static_cast<double>(seconds), 1.0, RemoteConfig::kMaxThrottleSeconds);
}
}  // namespace

std::string ShortestNumberText(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

std::optional<double> ConfigValue::DoubleValue() const {
    std::string text = Trimmed(text_);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars itself accepts "inf" and "nan", so the finite check is what refuses them; the end
    // check refuses leftover text, as in "2.5x".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ConfigValue::BooleanValue() const {
    std::string text = Lower(Trimmed(text_));
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// A fault in the body as a whole sets `refusal` and returns nothing, while a fault in a single key
// only adds a warning and the other keys are still read.
std::optional<std::map<std::string, std::string>> ParseConfigValues(const std::string& body,
                                                                      std::vector<std::string>& warnings,
                                                                      std::string& refusal) {
    if (body.size() > RemoteConfig::kMaxBodyBytes) {
        refusal = "the answer is over " + std::to_string(RemoteConfig::kMaxBodyBytes) + " bytes";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        refusal = "the answer is not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        refusal = "the answer is not a JSON object";
        return std::nullopt;
    }
    if (json.size() > RemoteConfig::kMaxKeys) {
        refusal = "the answer has " + std::to_string(json.size()) + " keys, more than " +
                  std::to_string(RemoteConfig::kMaxKeys);
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (auto& [key, value] : json.items()) {
        if (!PrintableKey(key)) {
            warnings.push_back("key " + Quoted(key) + " ignored: empty, too long or not printable");
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number_integer()) {
            // The integer's own digits are kept; going through a double could change values beyond
            // 2^53.
            values[key] = value.dump();
        } else if (value.is_number_float()) {
            // A float with no fraction loses its point: 30.0 in the answer is stored as "30".
            values[key] = ShortestNumberText(value.get<double>());
        } else if (value.is_null()) {
            warnings.push_back("key " + Quoted(key) + " ignored: null");
        } else {
            warnings.push_back("key " + Quoted(key) + " ignored: nested values are not read");
        }
    }
    return values;
}

RemoteConfig::RemoteConfig() { Engine::Get().AddSystem(this); }

RemoteConfig& RemoteConfig::Get() {
    static RemoteConfig config;
    return config;
}

std::string RemoteConfig::Address() {
    // A source that is set but empty counts as not given, and the next one is tried.
    if (const auto& option = LaunchOptions::Current().configUrl; option && !option->empty()) return *option;
    if (const char* variable = std::getenv(kAddressVariable); variable && *variable) return variable;
    return SettingsStore::GetString(kAddressSetting);
}

void RemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) { defaults_ = defaults; }

void RemoteConfig::SetDefault(const std::string& key, const std::string& value) { defaults_[key] = value; }

bool RemoteConfig::Throttled() const {
    // The end tick itself is no longer throttled.
    return throttledUntilRealTicks_ && Time::realTicks() < *throttledUntilRealTicks_;
}

// Real ticks decide when fetching may resume; the wall clock time is only kept for Info().
void RemoteConfig::StartThrottle(double seconds) {
    throttledUntilRealTicks_ = Time::realTicks() + Time::ToTicks(static_cast<float>(seconds));
    info_.throttledEndTime = WallClock::NowTicks() + static_cast<int64_t>(seconds * WallClock::kTicksPerSecond);
}

void RemoteConfig::Fetch(WorkOwner owner, double cacheLifetimeSeconds, std::function<void(FetchResult)> done) {
    // The owner is checked here because the deliveries belong to life_: the service updates its
    // own state even when the caller is gone, and only the caller's callback is skipped.
    auto finish = [this, owner, done](FetchResult result) {
        if (owner.alive()) done(std::move(result));
    };
    auto failNow = [this, finish](FetchFailureReason reason, std::string detail, bool addressMissing = false) {
        // The failure is recorded inside the posted call, so Info() changes in the same later
        // frame in which the caller hears of it.
        OutsideWork::Get().Post(life_, [this, finish, reason, detail, addressMissing] {
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = reason;
            info_.lastFailure = detail;
            finish(FetchResult{true, detail, addressMissing});
        });
    };
    // Comes before the throttle check, so a young enough set still succeeds while fetching is
    // throttled. With a lifetime of 60 seconds, a set fetched 59 seconds ago is reused and one
    // fetched 60 seconds ago is asked for again.
    if (cacheLifetimeSeconds > 0 && fetchedAtRealTicks_ &&
        Time::realTicks() - *fetchedAtRealTicks_ < Time::ToTicks(static_cast<float>(cacheLifetimeSeconds))) {
        OutsideWork::Get().Post(life_, [finish] { finish(FetchResult{}); });
        return;
    }
    if (Throttled()) {
        failNow(FetchFailureReason::Throttled, "fetching is throttled");
        return;
    }
    const std::string address = Address();
    if (address.empty()) {
        failNow(FetchFailureReason::Error, "no configuration address is given", true);
        return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Owned by life_ rather than by the caller, so the answer is stored even if the caller is
    // destroyed meanwhile.
    HttpGet(life_, HttpRequest{address, connectSeconds_, deadlineSeconds_, kMaxBodyBytes},
            [this, finish](HttpResponse response) {
                FetchResult result;
                Received(response, result);
                finish(std::move(result));
            });
}

void RemoteConfig::Received(const HttpResponse& response, FetchResult& result) {
    auto fail = [&](FetchFailureReason reason, std::string detail) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        info_.lastFailure = detail;
        result = FetchResult{true, std::move(detail)};
    };
    // Tested before ok(), which is false for a 429 too and would report it as a plain error
    // without starting the throttle.
    if (response.status == 429) {
        double seconds = ThrottleSeconds(response.header("retry-after"));
        StartThrottle(seconds);
        fail(FetchFailureReason::Throttled, "the server asks to wait " + ShortestNumberText(seconds) + " s");
        return;
    }
    if (!response.ok()) {
        fail(FetchFailureReason::Error, std::string(HttpOutcomeName(response.outcome)) + ": " + response.detail);
        return;
    }
    std::vector<std::string> warnings;
    std::string refusal;
    auto values = ParseConfigValues(response.body, warnings, refusal);
    for (const auto& warning : warnings) Log::Warning("Remote configuration: " + warning);
    if (!values) {
        Log::Warning("Remote configuration: " + refusal + "; keeping the values in use");
        fail(FetchFailureReason::Error, refusal);
        return;
    }
    // The whole set is replaced, not merged, so a key missing from this answer falls back to its
    // default once activated. Failures return before this point and leave the earlier set and its
    // age untouched.
    fetched_ = std::move(*values);
    fetchedPending_ = true;
    fetchedAtRealTicks_ = Time::realTicks();
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.lastFetchFailureReason = FetchFailureReason::None;
    info_.lastFailure.clear();
    info_.fetchTime = WallClock::NowTicks();
}

void RemoteConfig::Activate(WorkOwner owner, std::function<void(bool)> done) {
    OutsideWork::Get().Post(life_, [this, owner, done] {
        // Read when the posted call runs, so a fetch that completes before then is included. The
        // flag marks a set not yet activated, not a change in values: an identical new set reports
        // true, and a second Activate with no new set in between reports false.
        bool activated = fetchedPending_;
        if (activated) active_ = fetched_;
        fetchedPending_ = false;
        // The values are already current by now, whether or not the owner still lives.
        if (owner.alive()) done(activated);
    });
}

std::vector<std::string> RemoteConfig::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults_) keys.push_back(key);
    for (const auto& [key, value] : active_)
        if (!defaults_.count(key)) keys.push_back(key);
    // Remote-only keys were added after the defaults, so the list needs sorting: defaults a and c
    // with active b and c give a, c, b before it.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Values fetched but not yet activated are not looked at, so what callers read changes only
// through Activate, the defaults or a reset.
ConfigValue RemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(ValueSource::Remote, it->second);
    if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(ValueSource::Default, it->second);
    return ConfigValue(ValueSource::Static, "");
}

// Fetch copies these into its request, so a request already sent keeps its old limits.
void RemoteConfig::SetTimeouts(double connectSeconds, double deadlineSeconds) {
    connectSeconds_ = connectSeconds;
    deadlineSeconds_ = deadlineSeconds;
}

void RemoteConfig::EngineReset() {
    connectSeconds_ = kDefaultConnectTimeoutSeconds;
    deadlineSeconds_ = kDefaultDeadlineSeconds;
    defaults_.clear();
    fetched_.clear();
    active_.clear();
    fetchedPending_ = false;
    fetchedAtRealTicks_.reset();
    throttledUntilRealTicks_.reset();
    info_ = ConfigInfo{};
    // Releasing the old pointer expires the owner held by earlier requests and posts, so their
    // callbacks cannot write into the new run.
    life_ = std::make_shared<int>(0);
}
