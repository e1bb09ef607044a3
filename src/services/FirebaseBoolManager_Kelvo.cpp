/*
 * Runs two things side by side: a countdown that Update lowers and stores each frame, and a chain
 * of callbacks that fetches remote settings. The chain goes from dependency check to fetch,
 * activation and reading, with failures looping back through RetryFetch. They meet only in
 * InterstitialCooldownSeconds, which StartCooldown copies, so a newly fetched length applies from
 * the next cooldown and leaves a running one alone.
 */
#include "services/FirebaseBoolManager_Kelvo.h"

#include <cmath>

#include "core/StoredKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/ServiceDependencies.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"

namespace {
// Infinity and NaN bypass FormatGeneral and are printed by the standard library.
std::string Seconds(float seconds) { return std::isfinite(seconds) ? FormatGeneral(seconds) : std::to_string(seconds); }
}  // namespace

void FirebaseBoolManager_Kelvo::Awake() {
    if (Instance) {
        // A later copy goes away before it can load the timer or start a second fetch chain.
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    gameObject().DontDestroyOnLoad();
    LoadTimer();
    InitializeFirebaseAndFetch();
}

void FirebaseBoolManager_Kelvo::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void FirebaseBoolManager_Kelvo::LoadTimer() {
    remainingTime = StoredKeys::Interstitial_RemainingTime.Get();
    // A damaged stored value must not hold interstitials back for ever.
    if (!std::isfinite(remainingTime) || remainingTime < 0) {
        if (remainingTime != 0)
            Log::Warning("Stored interstitial cooldown " + Seconds(remainingTime) + " is not usable; starting at 0");
        remainingTime = 0;
    }
    // Continues a cooldown left over from the previous run.
    isTimerRunning = remainingTime > 0;
}

void FirebaseBoolManager_Kelvo::Update() {
    if (isTimerRunning) {
        remainingTime -= Time::deltaTime();
        if (remainingTime <= 0) {
            isTimerRunning = false;
            remainingTime = 0;
        }
        ShowTimer();
        // Stored on every running frame, including the one that reaches 0, so a restart resumes
        // from the latest value.
        StoredKeys::Interstitial_RemainingTime.Set(remainingTime);
    } else {
        ShowTimer();
    }
}

void FirebaseBoolManager_Kelvo::ShowTimer() {
    Text* text = timerText.get();
    if (!text) return;
    // Rounds up, so 0.2 s left shows "1s" and the text goes from "1s" straight to "Ready".
    text->SetText(isTimerRunning ? std::to_string(static_cast<int>(std::ceil(remainingTime))) + "s" : "Ready");
}

void FirebaseBoolManager_Kelvo::InitializeFirebaseAndFetch() {
    ServiceDependencies::CheckAndFix(this, [this](DependencyCheck check) {
        // Ends the chain without a retry; flags and cooldown length keep their present values.
        if (check.status != DependencyStatus::Available) {
            Log::Error("\u274C Firebase dependencies not resolved.");
            return;
        }
        FetchFirebaseData();
    });
}

void FirebaseBoolManager_Kelvo::FetchFirebaseData() {
    // Retry settings of 0 would otherwise fetch again every frame.
    const float now = Time::time();
    // A negative lastFetchAt_ means no fetch yet. With the last one at 10.0 and now 10.4, the call
    // is put off by 0.6 s.
    if (lastFetchAt_ >= 0 && now - lastFetchAt_ < kMinimumRetryDelay) {
        Invoke("FetchFirebaseData", kMinimumRetryDelay - (now - lastFetchAt_), [this] { FetchFirebaseData(); });
        return;
    }
    lastFetchAt_ = now;
    Log::Info("\U0001F4E1 Fetching Firebase Remote Config...");
    RemoteConfig::Get().Fetch(this, 0, [this](FetchResult result) { FetchEnded(result); });
}

void FirebaseBoolManager_Kelvo::FetchEnded(const FetchResult& result) {
    if (result.failed) {
        // Repeating cannot help without an address, so this failure is not retried.
        if (result.addressMissing) {
            Log::Info("No remote configuration address: the interstitial cooldown stays at " +
                      Seconds(InterstitialCooldownSeconds) + " s");
            return;
        }
        RetryFetch();
        return;
    }
    // The values are read whatever activation reports.
    RemoteConfig::Get().Activate(this, [this](bool) { ReadFetchedValues(); });
}

void FirebaseBoolManager_Kelvo::ReadFetchedValues() {
    RemoteConfig& config = RemoteConfig::Get();
    for (const auto& key : BoolKeys) {
        // A missing or non-boolean flag counts as false.
        BoolValues[key] = config.GetValue(key).BooleanValue().value_or(false);
        Log::Info("\u2705 [Bool] " + key + " = " + (BoolValues[key] ? "True" : "False"));
    }
    // Missing, not a number, not finite, 0 or less: the default length.
    auto seconds = config.GetValue(CooldownKey).DoubleValue();
    InterstitialCooldownSeconds = seconds && *seconds > 0 ? static_cast<float>(*seconds) : DefaultCooldown;
    // Checked again after narrowing: a double such as 1e-60 is above 0 but becomes 0 as a float.
    if (!std::isfinite(InterstitialCooldownSeconds) || InterstitialCooldownSeconds <= 0)
        InterstitialCooldownSeconds = DefaultCooldown;
    Log::Info("\u23F1\uFE0F " + CooldownKey + " = " + Seconds(InterstitialCooldownSeconds));
    CurrentRetry = 0;
}

void FirebaseBoolManager_Kelvo::RetryFetch() {
    ++CurrentRetry;
    // With 3 attempts, the first two failures each wait RetryDelay and fetch again; the third
    // resets the count and starts over from the dependency check. A maximum of 0 or less acts as
    // 1, so each failure takes that second path.
    if (CurrentRetry < std::max(MaxRetryAttempts, 1)) {
        float delay = std::isfinite(RetryDelay) ? std::max(RetryDelay, kMinimumRetryDelay) : kMinimumRetryDelay;
        Invoke("FetchFirebaseData", delay, [this] { FetchFirebaseData(); });
    } else {
        CurrentRetry = 0;
        InitializeFirebaseAndFetch();
    }
}

void FirebaseBoolManager_Kelvo::StartCooldown() {
    remainingTime = InterstitialCooldownSeconds;
    isTimerRunning = true;
    // Stored at once, so quitting before the next Update does not lose the cooldown.
    StoredKeys::Interstitial_RemainingTime.Set(remainingTime);
    Log::Info("\u23F1\uFE0F Cooldown Started: " + Seconds(remainingTime));
}

// Until a fetch has succeeded the map is empty, so each lookup warns and returns false.
bool FirebaseBoolManager_Kelvo::GetBool(const std::string& key) const {
    auto it = BoolValues.find(key);
    if (it != BoolValues.end()) return it->second;
    Log::Warning("\u26A0\uFE0F Key not found: " + key + ", returning FALSE.");
    return false;
}

bool FirebaseBoolManager_Kelvo::PrivacyPolicy_Quarnel() {
    return Instance ? Instance->GetBool("PrivacyPolicy_Quarnel") : false;
}
