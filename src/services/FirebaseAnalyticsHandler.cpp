/*
 * Waits for FirebaseInitializer, sets up analytics once and then passes named events on to the
 * platform service. Awake covers both orders of start-up by subscribing to the ready event and
 * also checking whether it has already happened. The logging methods all test isInitialized first,
 * so nothing reaches the service before the set-up has run.
 */
#include "services/FirebaseAnalyticsHandler.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/Analytics.h"
#include "services/FirebaseInitializer.h"
#include "services/StatusLine.h"

void FirebaseAnalyticsHandler::Awake() {
    // A second copy destroys itself before subscribing, so the first one stays in charge.
    if (Instance) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    readySubscription_ = FirebaseInitializer::OnInitialized.AddListener(
        [self = Ref<FirebaseAnalyticsHandler>(this)] {
            if (self) self->InitializeFirebase_Analytics();
        });
    // The ready event is announced once; if that was before this Awake, the listener would wait
    // for ever.
    if (FirebaseInitializer::Instance && FirebaseInitializer::Instance->FirebaseInitialized())
        InitializeFirebase_Analytics();
}

void FirebaseAnalyticsHandler::OnDestroy() {
    if (readySubscription_) FirebaseInitializer::OnInitialized.RemoveListener(readySubscription_);
    // A destroyed duplicate must not clear the surviving instance.
    if (Instance.get() == this) Instance.reset();
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    // Both the listener and the direct check in Awake can lead here; the second call stops.
    if (isInitialized) return;
    Log::Info("Initializing Firebase Analytics...");
    Analytics& analytics = Analytics::Current();
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.SetUserProperty(Analytics::kUserPropertySignUpMethod, "Google");
    analytics.SetSessionTimeoutDuration(std::chrono::minutes(kSessionTimeoutMinutes));
    // Set before the announcements so that listeners can already log events.
    isInitialized = true;
    OnInitialized.Invoke();
    onInitialized.Invoke();
    analytics.LogEvent(Analytics::kEventAppOpen);
    Log::Info("Firebase Analytics initialized.");
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
    if (!isInitialized) return;
    Analytics::Current().LogEvent(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                                                const std::string& parameterValue) {
    if (!isInitialized) return;
    Analytics::Current().LogEvent(eventName, {{parameterName, parameterValue}});
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName,
                                                const std::vector<std::pair<std::string, std::string>>& parameters) {
    if (!isInitialized) return;
    std::vector<AnalyticsParameter> sent;
    for (const auto& [name, value] : parameters) sent.push_back({name, value});
    Analytics::Current().LogEvent(eventName, sent);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                                      const std::vector<std::string>& parameterName,
                                                      const std::vector<std::string>& parameterValue) {
    if (!isInitialized) return;
    const size_t available = std::min(parameterName.size(), parameterValue.size());
    // Negative totals become 0 before the unsigned conversion, which would otherwise make them
    // huge.
    size_t count = static_cast<size_t>(std::max(totalParameters, 0));
    // Asking for 3 with 3 names and 2 values logs a warning and sends the first 2 pairs.
    if (count > available) {
        Log::Warning("LogFirebaseEvent_Group: " + eventName + " asks for " + std::to_string(count) +
                     " parameters but has " + std::to_string(parameterName.size()) + " names and " +
                     std::to_string(parameterValue.size()) + " values; sending " + std::to_string(available));
        count = available;
    }
    std::vector<AnalyticsParameter> sent;
    for (size_t i = 0; i < count; ++i) sent.push_back({parameterName[i], parameterValue[i]});
    Analytics::Current().LogEvent(eventName, sent);
}

// The error flag is ignored, so errors print like other text.
void FirebaseAnalyticsHandler::PrintStatus(const std::string& text, bool) { PrintServiceStatus(text); }
