/*
 * Fills a table of named settings from remote configuration and reads it back as text. Awake
 * claims the single instance and collects the defaults in dict; StartUp waits for the initializer,
 * then either starts a fetch or loads the defaults. A finished fetch ends in Announce, and the
 * listener added in OnEnable answers by copying the service's values into RemoteData. That event
 * is therefore the path by which fetched values reach the table, and a disabled component doesn't
 * pick them up. The getters read RemoteData alone and never ask the service.
 */
#include "services/FirebaseRemoteConfigHandler.h"

#include <algorithm>
#include <cctype>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/services/RemoteConfig.h"
#include "services/FirebaseInitializer.h"
#include "services/StatusLine.h"

namespace {
constexpr const char* kDefault = "default";

// Text of nothing but blanks comes back empty, since begin runs up to end; " True " becomes
// "true". The casts matter because the character functions are undefined for negative char values.
std::string TrimmedLower(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    std::string result = text.substr(begin, end - begin);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}
}  // namespace

// A missing initializer counts as usable here; the answer is no just when one exists and reports
// its services unavailable. StartUp handles the missing one itself by leaving ready false.
bool FirebaseRemoteConfigHandler::ServiceUsable() {
    return !(FirebaseInitializer::Instance && FirebaseInitializer::Instance->ServicesUnavailable());
}

void FirebaseRemoteConfigHandler::Awake() {
    // A second handler removes its whole game object and leaves before touching Instance, so the
    // first keeps its role and its table.
    if (Instance && Instance.get() != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    PrintServiceStatus("FirebaseRemoteConfigHandler created");
    if (!RemoteData.empty()) {
        dict.clear();
        // Empty slots are skipped, and when two entries share a key the later default replaces the
        // earlier one in dict.
        for (const auto& entry : RemoteData)
            if (entry) dict[entry->key] = entry->defaultvalue;
    }
    if (!ServiceUsable()) {
        LoadManual_DefaultData();
        // Marks the work as done, so a later InitializeFirebase_RemoteConfig returns at once
        // instead of fetching.
        initialized = true;
    }
}

void FirebaseRemoteConfigHandler::OnEnable() {
    // The handler is held through a Ref that is tested on each call. LoadManual_RemoteData runs
    // inside the announcement, so it must not announce again itself.
    updateSubscription_ = OnRemoteConfigUpdated.AddListener([self = Ref<FirebaseRemoteConfigHandler>(this)] {
        if (self) self->LoadManual_RemoteData();
    });
}

void FirebaseRemoteConfigHandler::OnDisable() {
    OnRemoteConfigUpdated.RemoveListener(updateSubscription_);
    updateSubscription_ = {};
}

void FirebaseRemoteConfigHandler::OnDestroy() {
    // A duplicate destroyed by Awake also passes here; the test keeps it from clearing the
    // surviving handler's Instance.
    if (Instance.get() == this) Instance.reset();
}

void FirebaseRemoteConfigHandler::Start() { StartRoutine(StartUp()); }

// Runs as a routine that looks at the task once a frame. Without an initializer, or after a
// timeout or an error, ready stays false and the table gets its defaults.
Routine FirebaseRemoteConfigHandler::StartUp() {
    // The limit counts real time: a panel that holds the game at time scale 0 must not stall it.
    bool ready = false;
    if (FirebaseInitializer* initializer = FirebaseInitializer::Instance.get()) {
        auto task = initializer->WaitForFirebaseInitializedAsync();
        // With the limit of 3, a wait begun at 10.0 s of real time is given up on the first frame
        // at or after 13.0 s.
        const float giveUpAt = Time::realtimeSinceStartup() + kStartUpTimeLimitSeconds;
        while (!task->ended() && Time::realtimeSinceStartup() < giveUpAt) co_await NextFrame();
        // The task is asked rather than the clock, so work that ends on the very last frame still
        // counts as done.
        if (!task->ended()) {
            PrintServiceStatus("Firebase init TIMEOUT after " + ShortestNumberText(kStartUpTimeLimitSeconds) + " seconds");
        } else if (task->failed()) {
            PrintServiceStatus("Firebase init failed: " + task->error());
        } else {
            ready = true;
        }
    }
    // A task that ended without error is not enough: the initializer may still report its services
    // unavailable.
    if (ready && ServiceUsable()) {
        InitializeFirebase_RemoteConfig(dict);
        PrintServiceStatus("FirebaseRemoteConfigHandler Start completed");
    } else {
        PrintServiceStatus("Firebase RemoteConfig NOT available. Loading default values.");
        LoadManual_DefaultData();
        // Set after the defaults too, so from here CheckInitilization returns without a fetch.
        initialized = true;
    }
}

// Copies each default over the current value and then announces. An empty table returns before
// Announce, so its listeners hear nothing.
void FirebaseRemoteConfigHandler::LoadManual_DefaultData() {
    PrintServiceStatus("Loading DEFAULT Remote Config values (Firebase not available)");
    if (RemoteData.empty()) {
        PrintServiceStatus("RemoteData array is empty. Nothing to load.");
        return;
    }
    for (auto& entry : RemoteData) {
        if (!entry) continue;
        entry->value = entry->defaultvalue;
        PrintServiceStatus("Default value applied: " + entry->key + " = " + entry->value);
    }
    Announce();
}

// The static list goes first because this handler's own listener is on it: while the component is
// enabled, the table is refreshed before the listeners of the per-object event run.
void FirebaseRemoteConfigHandler::Announce() {
    OnRemoteConfigUpdated.Invoke();
    onRemoteConfigUpdated.Invoke();
}

void FirebaseRemoteConfigHandler::CheckInitilization() { InitializeFirebase_RemoteConfig(dict); }

// Safe to call again after the first fetch has come back, when it does nothing. With the service
// unavailable it loads the defaults and counts as initialized.
void FirebaseRemoteConfigHandler::InitializeFirebase_RemoteConfig(const std::map<std::string, std::string>& dictionary) {
    if (initialized) {
        PrintServiceStatus("Remote Config already initialized. Returning.");
        return;
    }
    if (!ServiceUsable()) {
        PrintServiceStatus("Firebase RemoteConfig unavailable during init. Using defaults.");
        LoadManual_DefaultData();
        initialized = true;
        return;
    }
    // The defaults go in before the fetch, so a key the server doesn't have is answered with the
    // source Default, which LoadManual_RemoteData looks for.
    RemoteConfig::Get().SetDefaults(dictionary);
    FetchDataAsync([this] {
        // Set when the fetch has come back, whether or not it succeeded; it doesn't promise that
        // fetched values are already active.
        initialized = true;
        PrintServiceStatus("Firebase RemoteConfig initialized successfully.");
    });
}

// Passes the result to FetchComplete first and runs `then` after it. On a failed fetch, listeners
// are thus told of the update before initialized turns true.
void FirebaseRemoteConfigHandler::FetchDataAsync(std::function<void()> then) {
    PrintServiceStatus("Fetching data...");
    RemoteConfig::Get().Fetch(this, 0, [this, then](FetchResult result) {
        FetchComplete(result);
        if (then) then();
    });
}

// Two reports are weighed: the result of this call and the service's own last status. A failure
// seen in either raises RemoteConfigFailed, while the status alone decides whether an update is
// announced.
void FirebaseRemoteConfigHandler::FetchComplete(const FetchResult& result) {
    PrintServiceStatus(result.failed ? "Fetch encountered an error." : "Fetch completed successfully!");
    // One failed fetch is announced once, whichever way it is seen.
    bool failureAnnounced = false;
    if (result.failed) {
        RemoteConfigFailed.Invoke();
        failureAnnounced = true;
    }
    const ConfigInfo& info = RemoteConfig::Get().Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            PrintServiceStatus("Latest Fetch call still pending");
            break;
        case LastFetchStatus::Failure:
            if (!failureAnnounced) RemoteConfigFailed.Invoke();
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                PrintServiceStatus("Fetch throttled until " +
                                   WallClock::FormatLocal(info.throttledEndTime.value_or(WallClock::NowTicks())));
            else
                PrintServiceStatus("Fetch failed for unknown reason");
            // A failure is announced as an update as well, so the table is filled with what the
            // service still holds or with the defaults.
            Announce();
            break;
        case LastFetchStatus::Success:
            // Fetched values can be read only once they are activated, so the announcement waits
            // for the callback. Its flag is ignored: listeners are told either way.
            RemoteConfig::Get().Activate(this, [this](bool) {
                const auto& fetched = RemoteConfig::Get().Info().fetchTime;
                PrintServiceStatus("Remote data loaded and ready (last fetch time " +
                                   (fetched ? WallClock::FormatLocal(*fetched) : std::string("never")) + ").");
                Announce();
            });
            break;
        case LastFetchStatus::NoFetchYet:
            break;
    }
}

// Gives text for every type, or nothing when a number or a flag can't be read. A true flag becomes
// "True", which the getters later lower to "true".
std::optional<std::string> FirebaseRemoteConfigHandler::GetValueByType(const ConfigValue& value,
                                                                       remoteData::Type type) {
    switch (type) {
        case remoteData::Type::String:
            return value.StringValue();
        case remoteData::Type::Number: {
            auto number = value.DoubleValue();
            if (!number) return std::nullopt;
            return ShortestNumberText(*number);
        }
        case remoteData::Type::Bool: {
            auto flag = value.BooleanValue();
            if (!flag) return std::nullopt;
            return *flag ? "True" : "False";
        }
    }
    // Reached only when the type holds a number outside the enum, for instance one cast from scene
    // data.
    return std::string();
}

void FirebaseRemoteConfigHandler::LoadManual_RemoteData() {
    PrintServiceStatus("LoadManual_RemoteData Called");
    if (!ServiceUsable()) {
        PrintServiceStatus("Remote data requested but Firebase unavailable. Using defaults.");
        for (auto& entry : RemoteData) {
            if (!entry) continue;
            entry->value = entry->defaultvalue;
            PrintServiceStatus("Default value applied: " + entry->key + " = " + entry->value);
        }
        // Returns without Announce: this method is itself a listener of that event and would call
        // itself without end.
        return;
    }
    for (auto& entry : RemoteData) {
        if (!entry) continue;
        ConfigValue service = RemoteConfig::Get().GetValue(entry->key);
        auto converted = GetValueByType(service, entry->valueType);
        if (!converted) PrintServiceStatus("Key '" + entry->key + "' type mismatch \u2014 using default");
        // A mismatch turns into empty text here, which the Remote branch below replaces with the
        // entry's default.
        std::string text = converted.value_or("");
        if (service.source() == ValueSource::Default) {
            PrintServiceStatus("Key '" + entry->key + "' exists only in defaults \u2014 using default");
            // Takes the entry's own text rather than the converted one, so a default written
            // "false" stays "false" and doesn't become "False".
            text = entry->defaultvalue;
        } else if (service.source() == ValueSource::Remote && text.empty()) {
            PrintServiceStatus("Key '" + entry->key + "' fetched but EMPTY \u2014 using default");
            text = entry->defaultvalue;
        } else if (service.source() == ValueSource::Static) {
            PrintServiceStatus("Key '" + entry->key + "' does NOT exist \u2014 using default");
            text = entry->defaultvalue;
        }
        entry->value = text;
    }
}

// The first entry with the key decides: if its value is blank the answer is "default", even when a
// later entry repeats the key with a usable value.
std::string FirebaseRemoteConfigHandler::GetRemoteDataValueByString(const std::string& key) const {
    if (key.empty()) {
        Log::Error("GetRemoteDataValueByString: Key is null or empty.");
        return kDefault;
    }
    if (RemoteData.empty()) {
        Log::Error("GetRemoteDataValueByString: RemoteData array is null or empty.");
        return kDefault;
    }
    for (const auto& entry : RemoteData) {
        if (!entry || entry->key != key) continue;
        std::string value = TrimmedLower(entry->value);
        if (!value.empty()) return value;
        Log::Error("GetRemoteDataValueByString: Value for key '" + key + "' is empty. Returning default.");
        return kDefault;
    }
    Log::Error("GetRemoteDataValueByString: Key '" + key + "' not found.");
    return kDefault;
}

std::string FirebaseRemoteConfigHandler::GetRemoteDataValueByIndex(int index) const {
    if (RemoteData.empty()) {
        Log::Error("GetRemoteDataValueByIndex: RemoteData array is null or empty.");
        return kDefault;
    }
    if (index < 0 || index >= static_cast<int>(RemoteData.size())) {
        // The empty table has already returned above, so size() - 1 can't wrap round; two entries
        // give "0 to 1".
        Log::Error("GetRemoteDataValueByIndex: Index " + std::to_string(index) + " out of range (0 to " +
                   std::to_string(RemoteData.size() - 1) + ").");
        return kDefault;
    }
    const auto& entry = RemoteData[index];
    if (!entry) {
        Log::Error("GetRemoteDataValueByIndex: RemoteData[" + std::to_string(index) + "] is null.");
        return kDefault;
    }
    std::string value = TrimmedLower(entry->value);
    if (value.empty()) {
        Log::Error("GetRemoteDataValueByIndex: Value at index " + std::to_string(index) + " is empty. Returning default.");
        return kDefault;
    }
    return value;
}

// Three outcomes: with the service unavailable the default comes back, or empty text without one;
// a known key gives its current text; a new key gives `value` back at once, before the fetch has
// ended. `value` is only returned, never stored.
std::string FirebaseRemoteConfigHandler::AddOrUpdateKey(const std::string& key, const std::string& value,
                                                        const std::optional<std::string>& defaultValue) {
    if (!ServiceUsable()) {
        PrintServiceStatus("AddOrUpdateKey skipped. Firebase unavailable. Key: " + key);
        return defaultValue.value_or("");
    }
    RemoteConfig& config = RemoteConfig::Get();
    auto keys = config.Keys();
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        PrintServiceStatus("Already have this key: " + key);
        return config.GetValue(key).StringValue();
    }
    // Added beside the other defaults: handing over this one alone would drop theirs.
    config.SetDefault(key, defaultValue.value_or(""));
    // Nothing is announced on this path, so RemoteData isn't refreshed by it. A failed fetch ends
    // silently.
    config.Fetch(this, 0, [this, key](FetchResult result) {
        if (result.failed) return;
        RemoteConfig::Get().Activate(this, [key](bool) { PrintServiceStatus("Key added to Remote Config: " + key); });
    });
    return value;
}
