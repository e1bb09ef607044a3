// The analytics service as the game sees it: a collection switch, user
// properties, a session time-out and named events with text or number
// parameters. A phone build would put its analytics library behind this; the
// desktop game records into a local file (LocalAnalytics).
#pragma once

#include <chrono>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class Analytics {
public:
    static constexpr const char* kEventAppOpen = "app_open";
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    virtual ~Analytics() = default;
    // Off until switched on: nothing is recorded before that.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // A gap longer than this between two events starts a new session.
    virtual void SetSessionTimeoutDuration(std::chrono::seconds timeout) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;

    // The service in use: the local file unless a test put another in place.
    static Analytics& Current();
    // Null puts the local file back. The caller keeps `service` alive while it is in place.
    static void Use(Analytics* service);
};
