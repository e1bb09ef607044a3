// Paces interstitials across the whole run: after one is shown the next may
// follow only once the cooldown has run out. The cooldown's length comes
// from the remote key "Interstitial_Timer" (30 s when it gives nothing
// usable), it counts game time (so it stands still while paused), and what
// is left of it survives a restart in the stored settings. It also holds the
// remote on/off flags. Lives for the whole run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"

class Text;
struct FetchResult;

class FirebaseBoolManager_Kelvo : public Component {
public:
    static constexpr const char* TIMER_KEY = "Interstitial_RemainingTime";
    // Never two fetches closer than this, whatever the retry settings say.
    static constexpr float kMinimumRetryDelay = 1;

    static inline Ref<FirebaseBoolManager_Kelvo> Instance;
    float RetryDelay = 10;
    int MaxRetryAttempts = 3;
    std::string CooldownKey = "Interstitial_Timer";
    float DefaultCooldown = 30;
    Ref<Text> timerText;

    bool CanShowAd() const { return remainingTime <= 0; }
    void StartCooldown();
    float GetRemainingTime() const { return remainingTime; }
    float GetCooldownSeconds() const { return InterstitialCooldownSeconds; }
    bool GetBool(const std::string& key) const;
    static bool PrivacyPolicy_Quarnel();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadTimer();
    void InitializeFirebaseAndFetch();
    void FetchFirebaseData();
    void FetchEnded(const FetchResult& result);
    void ReadFetchedValues();
    void RetryFetch();
    void ShowTimer();

    std::map<std::string, bool> BoolValues;
    float InterstitialCooldownSeconds = 30;
    float remainingTime = 0;
    bool isTimerRunning = false;
    const std::vector<std::string> BoolKeys{"PrivacyPolicy_Quarnel"};
    int CurrentRetry = 0;
    float lastFetchAt_ = -1;  // game time of the last fetch, for the spacing floor
};
