// The game's analytics wrapper, one per run: once the services are ready it
// switches collection on, sets the sign-up method and the session time-out
// and records the app-open event; before that, events are dropped quietly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/EventList.h"

class FirebaseAnalyticsHandler : public Component {
public:
    static inline Ref<FirebaseAnalyticsHandler> Instance;
    static inline EventList<> On;  // never announced
    static inline EventList<> OnInitialized;
    EventList<> onInitialized;
    bool isInitialized = false;

    void Awake() override;
    void OnDestroy() override;

    void InitializeFirebase_Analytics();
    void LogFirebaseEvent(const std::string& eventName);
    void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                          const std::string& parameterValue);
    // One parameter per entry, in the order given.
    void LogFirebaseEvent(const std::string& eventName,
                          const std::vector<std::pair<std::string, std::string>>& parameters);
    // Parameters 0 to totalParameters - 1, pairwise from the two lists; never
    // past the end of the shorter list.
    void LogFirebaseEvent_Group(const std::string& eventName, int totalParameters,
                                const std::vector<std::string>& parameterName,
                                const std::vector<std::string>& parameterValue);
    void PrintStatus(const std::string& text, bool errorLog = false);

    static constexpr int kSessionTimeoutMinutes = 30;

private:
    ListenerId readySubscription_;
};
