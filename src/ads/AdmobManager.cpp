/*
 * Loads, shows and reloads the three full-screen ad formats through one shared path, starts the ad
 * network and reports paid impressions. `Units` picks the arrays of a format, and `RequestLoad`,
 * `LoadCompleted`, `Attach` and `Closed` then work on them by index. A load fills a slot, a show
 * uses it, and the ad's close or failure to open frees the unit and asks for the next ad.
 * `StartStuff` must size the arrays first, since until then no index is valid. The busy flags and
 * the facade's app-open cooldown flag are the state these steps share.
 */
#include "ads/AdmobManager.h"

#include <cctype>
#include <cmath>

#include "ads/AdsController.h"
#include "frontend/AttPermissionRequest.h"
#include "platform/Device.h"
#include "platform/AppStateNotifier.h"
#include "platform/Log.h"
#include "platform/ads/ConsentService.h"
#include "platform/services/Analytics.h"
#include "services/FirebaseAnalyticsHandler.h"

namespace {
// What differs between the three full-screen formats: the switch that
// refuses their loads, and their log lines.
struct FormatLines {
    // In these texts `{i}` marks where `WithIndex` puts the unit index; the lines that end in a
    // colon get the network's error message appended.
    const char* busy;
    const char* loadError;
    const char* emptyLoad;
    const char* showLowSpec;
    const char* showing;
    const char* notReady;
    const char* opened;
    const char* closed;
    const char* openFailed;
    const char* paidLabel;
};

// The tables are built on the first call and live as long as the program, so the returned
// reference stays valid. A format that is neither of the two rewarded ones gets the interstitial
// lines.
const FormatLines& Lines(AdFormat format) {
    static const FormatLines interstitial{
        "_Already Loading Interstitial",
        "Interstitial ad {i} failed to load an ad with error : ",
        "Unexpected error: Interstitial ad  {i} load event fired with null ad and null error.",
        "lowDeviceSpecs == true so returning",
        "Showing Interstitial Ad index {i}",
        "Interstitial ad at index {i} is not ready yet so Loading it",
        "Interstitial ad {i} full screen content Opened. ",
        "Interstitial ad {i} full screen content Closed. ",
        "Interstitial ad {i} failed to open full screen content with error : ",
        "Interstitial Ad"};
    static const FormatLines rewarded{"_RewardedAdUnit Already Loading",
                                      "Rewarded ad failed to load an ad with error : ",
                                      "Unexpected error: Rewarded load event fired with null ad and null error.",
                                      "lowDeviceSpecs == true so returning without destroy banner",
                                      "Showing Rewarded Ad index {i}",
                                      "Rewarded ad at index {i} is not ready yet so Loading it",
                                      "Rewarded ad full screen content Opened.",
                                      "Rewarded ad full screen content Closed.",
                                      "Rewarded ad failed to open full screen content with error : ",
                                      "Rewarded Ad"};
    static const FormatLines rewardedInterstitial{
        "_RewardedInterstitalAdUnit is loading",
        "RewardedInterstital ad failed to load with error: ",
        "RewardedInterstital ad failed to load.",
        "lowDeviceSpecs == true so returning without destroy banner",
        "Showing Rewarded Interstitial Ad index {i}",
        "Rewarded Interstitial ad at index{i} is not ready yet so Loading it",
        "Rewarded interstitial ad full screen content Opened.",
        "Rewarded interstitial ad full screen content closed.",
        "Rewarded interstitial ad failed to open full screen content with error : ",
        "RewardedInterstitial Ad"};
    if (format == AdFormat::Rewarded) return rewarded;
    if (format == AdFormat::RewardedInterstitial) return rewardedInterstitial;
    return interstitial;
}

// Replaces the first `{i}` only, and returns a line without one unchanged: "Showing Rewarded Ad
// index {i}" with index 2 becomes "Showing Rewarded Ad index 2".
std::string WithIndex(const char* line, int index) {
    std::string text = line;
    if (auto at = text.find("{i}"); at != std::string::npos) text.replace(at, 3, std::to_string(index));
    return text;
}

// Moves both ends inwards past white space. For "  ab " begin stops at 2 and end at 4, which
// leaves "ab"; a text of nothing but spaces ends with begin equal to end and gives an empty
// string.
std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Gives one identifier per unit in the same order, so an index means the same unit in the
// configured list and in the identifiers. In test mode the units of a format all share the one
// test identifier.
template <class Unit>
std::vector<std::string> Identifiers(const std::vector<Unit>& units, bool testMode, const std::string& testId) {
    std::vector<std::string> ids;
    for (const Unit& unit : units) ids.push_back(testMode ? testId : Trimmed(unit.ANDROID));
    return ids;
}

// The analytics service's own name for an ad impression, logged before the game's detailed one.
constexpr const char* kEventAdImpression = "ad_impression";

// Checks the form only, not whether the currency exists: "USD" passes, while "usd" and "US" do
// not.
bool IsCurrencyCode(const std::string& code) {
    if (code.size() != 3) return false;
    for (char c : code)
        if (!std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

// A view of one format's arrays inside the manager. The members are references, so a write through
// them changes the manager itself, and the view must not outlive it.
struct AdmobManager::Format {
    AdFormat format;
    std::vector<AdSlot>& ads;
    std::vector<std::string>& ids;
    std::vector<bool>& busy;
    // A copy taken when `Units` ran, unlike the arrays: a switch flipped later shows only in a new
    // view.
    bool refused;  // its ads-off switch
    // Checks against `ids` alone, which covers the other two arrays because `StartStuff` gives
    // them the same size. Negative indexes fail too.
    bool Has(int index) const { return index >= 0 && index < static_cast<int>(ids.size()); }
};

// Interstitials obey `_adsRemoved`, while both rewarded formats obey `_adsRemovedAll`, so a player
// without interstitials can still load rewarded ads.
AdmobManager::Format AdmobManager::Units(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return {format, _rewardedAd, RewardedAdId, isLoadingRewardedAd, _adsRemovedAll};
        case AdFormat::RewardedInterstitial:
            return {format, _rewardedInterstitialAd, RewardedInterstitialAdId, isLoadingRewardedInterstitialAd,
                    _adsRemovedAll};
        default: return {format, _interstitialAd, InterstitialAdId, isLoadingInterstitialAd, _adsRemoved};
    }
}

const AdmobManager::Format AdmobManager::Units(AdFormat format) const {
    // The cast lets both overloads share one switch. The const result still refers to writable
    // arrays, so const callers must only read through it, as `loaded` does.
    return const_cast<AdmobManager*>(this)->Units(format);
}

// Silent without a facade or with its `DebugMode` off, so a missing line does not prove that a
// step was skipped.
void AdmobManager::Say(const std::string& message) const {
    if (adsController && adsController->DebugMode) Log::Info("###ADMOB### " + message + " ###ADMOB###");
}

void AdmobManager::ErrorDetails(const AdError& error) const {
    if (!_ExtraErrorLogs) return;
    Log::Info("Load error string: " + error.message);
    Log::Info("Response info: " + error.responseInfo);
}

// Tells whether the slot holds an ad, not whether that ad can still be shown; the show methods ask
// `CanShowAd` for that.
bool AdmobManager::loaded(AdFormat format, int index) const {
    const Format units = Units(format);
    return units.Has(index) && units.ads[index] != nullptr;
}

// ---- Start-up ------------------------------------------------------------

void AdmobManager::Awake() { CountryCheck(); }

void AdmobManager::OnEnable() {
    // Already listening: a second listener would overwrite the stored id, and `OnDisable` could
    // then remove only the newer one.
    if (attListener_) return;
    Ref<AdmobManager> self = this;
    attListener_ = AttPermissionRequest::OnAttCompleted.AddListener([self] {
        if (self) self->Initiliazation();
    });
}

void AdmobManager::Start() { Initiliazation(); }

void AdmobManager::OnDisable() {
    AttPermissionRequest::OnAttCompleted.RemoveListener(attListener_);
    // Clearing the id lets the next `OnEnable` register again.
    attListener_ = {};
}

void AdmobManager::OnDestroy() { AppStateNotifier::Unsubscribe(appStateListener_); }

void AdmobManager::Initiliazation() {
    // Once per run: a second pass would start the network and attach every handler again.
    if (initialized_) return;
    // `Start` and the permission event both lead here, and whichever comes first does the work.
    // The flag is set before the work, so a call made during it returns at once.
    initialized_ = true;
    StartStuff();
    if (_AskCookieConsent) CookieConsentStep();
    else StartFunctions();
}

// Runs once, because a second pass would assign the slots anew and drop ads that are already
// loaded. Both `Initiliazation` and `StartFunctions` call it, so the arrays exist whichever of
// them comes first.
void AdmobManager::StartStuff() {
    if (startStuffLoaded) return;
    startStuffLoaded = true;
    SetUpBanners();
    // The identifiers come first because the slots and busy flags take their size from them;
    // `Format::Has` relies on the sizes being equal.
    InterstitialAdId = Identifiers(_InterstitialAdUnit, _TestMode, testInterstitialId);
    _interstitialAd.assign(InterstitialAdId.size(), nullptr);
    isLoadingInterstitialAd.assign(InterstitialAdId.size(), false);
    RewardedAdId = Identifiers(_RewardedAdUnit, _TestMode, testRewardedId);
    _rewardedAd.assign(RewardedAdId.size(), nullptr);
    isLoadingRewardedAd.assign(RewardedAdId.size(), false);
    RewardedInterstitialAdId = Identifiers(_RewardedInterstitalAdUnit, _TestMode, testRewardedInterstitialId);
    _rewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), nullptr);
    isLoadingRewardedInterstitialAd.assign(RewardedInterstitialAdId.size(), false);
    SetUpAppOpen();
}

void AdmobManager::StartFunctions() {
    if (functionsStarted_) return;
    functionsStarted_ = true;
    AdNetworkClient& network = AdNetworkClient::Current();
    // The ad callbacks change the slots and flags without a lock, so they need to arrive on the
    // main thread. This is set before this method goes on to the consent step.
    network.SetNotificationsOnMainThread(true);
    network.SetCrashReporting(false);
    StartStuff();
    // Both conditions must hold for the consent step to be left out; the app-open routine below is
    // started either way.
    if (!(StopShowingAdsOnLowEndDevices && lowDeviceSpecs())) ConsentStep();
    StartRoutine(AppOpenAtStart());
}

void AdmobManager::StartSdk() {
    if (sdkStarted_) return;
    // Set before `Initialize`, so a repeated call cannot start the network twice, even while the
    // first answer is still awaited.
    sdkStarted_ = true;
    AdNetworkClient& network = AdNetworkClient::Current();
    // The answer may come much later, so the callback holds a `Ref` and tests it before use.
    network.Initialize([self = Ref<AdmobManager>(this)](const InitializationStatus* status) {
        if (self) self->SdkStarted(status);
    });
    if (!_TestMode) network.SetRequestConfiguration({false, false, false});
}

void AdmobManager::SdkStarted(const InitializationStatus* status) {
    // The adapter list is only logged; an adapter that is not ready does not hold the loads back.
    if (_UseMediation && status)
        for (const auto& [name, adapter] : *status)
            Say("Adapter: " + name + (adapter.ready ? " is initialized." : " not ready."));
    Say(status ? "Ad network start-up completed." : "Ad network start-up failed: no adapter status came back.");
    // A null status is logged as a failure, yet the first loads are tried all the same.
    StartRoutine(InitiliazeAdUnits());
}

// Spreads the first loads out in real time instead of sending them together. With two
// interstitials, one rewarded and one rewarded interstitial unit, the requests go out at 0, 4, 8
// and 15 seconds. It does not wait for a load to finish, only for the time to pass.
Routine AdmobManager::InitiliazeAdUnits() {
    for (int i = 0; i < static_cast<int>(InterstitialAdId.size()); ++i) {
        RequestAndLoadInterstitialAd(i);
        co_await WaitReal(4);
    }
    for (int i = 0; i < static_cast<int>(RewardedAdId.size()); ++i) {
        RequestAndLoadRewardedAd(i);
        co_await WaitReal(7);
    }
    for (int i = 0; i < static_cast<int>(RewardedInterstitialAdId.size()); ++i) {
        RequestAndLoadRewarded_InterstitalAd(i);
        co_await WaitReal(7);
    }
}

bool AdmobManager::lowDeviceSpecs() const {
    // A size the device does not report (-1) says nothing about the device.
    const int memory = Device::systemMemoryMB();
    // Both sizes are in megabytes, which is why the gigabyte limit below is multiplied by 1024.
    const int graphics = Device::graphicsMemoryMB();
    // With `minRamSize_GB` at 1 the limit is 1024: a device reporting 1000 counts as low, one
    // reporting 1024 does not.
    if (memory >= 0 && memory < minRamSize_GB * 1024) return true;
    // The limit itself counts as low here: 256 is refused, 257 is not.
    if (graphics >= 0 && graphics <= 256) return true;
    // With the connectivity check on, being offline counts as low specs too. The answer can
    // therefore change during a run, which is why loads and shows ask again each time.
    return CheckInternetConnectivity && Device::internetReachability() == NetworkReachability::NotReachable;
}

AdRequest AdmobManager::CreateAdRequest() const {
    AdRequest request;
    // Only consent that was obtained gives "0"; any other status, including one not yet known,
    // asks for non-personalised ads with "1".
    const std::string npa = ConsentService::Current().consentStatus() == ConsentStatus::Obtained ? "0" : "1";
    request.extras["npa"] = npa;
    std::string country = userCountryCode;
    // Works on a copy, so a stored "us" matches below while `userCountryCode` keeps its spelling.
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Players in the US get the restricted data processing key as well, with the same value: "1"
    // until consent is obtained.
    if (country == "US") request.extras["rdp"] = npa;
    return request;
}

// ---- Loads -------------------------------------------------------------

void AdmobManager::RequestLoad(AdFormat format, int index) {
    // The checks run from configuration to device to switch to busy flag, and each refusal returns
    // before the slot is touched, so a refused request leaves a loaded ad in place.
    Format units = Units(format);
    if (!units.Has(index)) {
        Say(std::string(AdFormatName(format)) + " unit " + std::to_string(index) + " is not configured");
        return;
    }
    if (lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true so returning without destroy banner");
        return;
    }
    if (units.refused) {
        Say(std::string("Ads are removed, so the ") + AdFormatName(format) + " ad is not loaded");
        return;
    }
    if (format == AdFormat::Interstitial) Say("RequestAndLoadInterstitialAd index " + std::to_string(index) + " Called. ");
    // The flag stays set after a successful load, so this also stops a request from replacing an
    // ad that is waiting to be shown.
    if (units.busy[index]) {
        Say(Lines(format).busy);
        return;
    }
    // Set before `Load`, so that an answer arriving inside the call finds the flag set and can
    // clear it on failure.
    units.busy[index] = true;
    // The old ad is released before the new one is asked for, so the slot is empty until
    // `LoadCompleted` fills it.
    if (units.ads[index]) {
        units.ads[index]->Destroy();
        units.ads[index].reset();
    }
    // The callback carries the format and index rather than `units`, whose references would dangle
    // if the manager were gone; `LoadCompleted` looks the arrays up afresh.
    AdNetworkClient::Current().Load(format, units.ids[index], CreateAdRequest(),
                                    [self = Ref<AdmobManager>(this), format, index](AdSlot ad, const AdError* error) {
                                        if (self) self->LoadCompleted(format, index, std::move(ad), error);
                                    });
    if (format == AdFormat::Interstitial)
        Say("Interstitial ad index " + std::to_string(index) + " full screen is Loaded. ");
}

void AdmobManager::LoadCompleted(AdFormat format, int index, AdSlot ad, const AdError* error) {
    Format units = Units(format);
    // The answer comes later than the check in `RequestLoad`, so the index is tested again before
    // it is used.
    if (!units.Has(index)) return;
    if (ad) {
        // The busy flag is left set on success and cleared by `Closed`, once the ad has been used
        // up.
        units.ads[index] = ad;
        Attach(format, index, ad);
        return;
    }
    // A failed load frees the unit but does not retry; the next request or show of this index asks
    // again.
    units.busy[index] = false;
    if (error) {
        Say(WithIndex(Lines(format).loadError, index) + error->message);
        ErrorDetails(*error);
    } else {
        Say(WithIndex(Lines(format).emptyLoad, index));
    }
}

// Hooks the ad's events up to this manager. Each handler captures a `Ref` and tests it, because an
// event can arrive after the manager is gone.
void AdmobManager::Attach(AdFormat format, int index, const AdSlot& ad) {
    Ref<AdmobManager> self = this;
    ad->OnAdFullScreenContentOpened = [self, format, index] {
        if (self) self->Say(WithIndex(Lines(format).opened, index));
    };
    ad->OnAdFullScreenContentClosed = [self, format, index] {
        // A null error tells `Closed` that the ad ended normally; the handler below passes the
        // error instead.
        if (self) self->Closed(format, index, nullptr);
    };
    ad->OnAdFullScreenContentFailed = [self, format, index](const AdError& error) {
        if (self) self->Closed(format, index, &error);
    };
    // Copies the unit identifier instead of capturing `ad`: a handler stored in the ad that held a
    // shared pointer to it would keep the ad alive for ever.
    ad->OnAdPaid = [self, format, unit = ad->unitId()](const AdValue& value) {
        if (self) self->ReportPaid(Lines(format).paidLabel, unit, value);
    };
}

// The common end of a show, whether the ad was closed or failed to open: both free the unit, ask
// for the next ad, tell the listeners and start the app-open cooldown.
void AdmobManager::Closed(AdFormat format, int index, const AdError* error) {
    Format units = Units(format);
    if (!units.Has(index)) return;
    // Must come before `RequestLoad`, which would otherwise see the unit as busy and return
    // without loading.
    units.busy[index] = false;
    switch (format) {
        case AdFormat::Interstitial:
            RequestLoad(format, index);
            FullScreenAd_Closed.Invoke();
            // Only interstitials start this cooldown, so closing a rewarded ad does not delay the
            // next interstitial.
            StartRoutine(CoolDown());
            StartAppOpenCooldown();
            break;
        case AdFormat::Rewarded:
            RequestLoad(format, index);
            FullScreenAd_Closed.Invoke();
            StartAppOpenCooldown();
            break;
        default:
            StartAppOpenCooldown();
            RequestLoad(format, index);
            FullScreenAd_Closed.Invoke();
            break;
    }
    if (error) Say(WithIndex(Lines(format).openFailed, index) + error->message);
    else Say(WithIndex(Lines(format).closed, index));
}

// Does nothing for an unknown index or an empty slot, so it may be called twice. The ad's own
// `Destroy` runs before the slot lets go of it.
void AdmobManager::Destroy(AdFormat format, int index) {
    Format units = Units(format);
    if (!units.Has(index) || !units.ads[index]) return;
    units.ads[index]->Destroy();
    units.ads[index].reset();
}

void AdmobManager::RequestAndLoadInterstitialAd(int index) { RequestLoad(AdFormat::Interstitial, index); }
void AdmobManager::RequestAndLoadRewardedAd(int index) { RequestLoad(AdFormat::Rewarded, index); }
void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    RequestLoad(AdFormat::RewardedInterstitial, index);
}
void AdmobManager::DestroyInterstitialAd(int index) { Destroy(AdFormat::Interstitial, index); }
void AdmobManager::DestroyRewardedAd(int index) { Destroy(AdFormat::Rewarded, index); }
void AdmobManager::DestroyRewarded_InterstitalAd(int index) { Destroy(AdFormat::RewardedInterstitial, index); }

// ---- Shows -------------------------------------------------------------

void AdmobManager::ShowInterstitialAd(int index) {
    Format units = Units(AdFormat::Interstitial);
    if (!units.Has(index)) {
        Say("Interstitial unit " + std::to_string(index) + " is not configured");
        return;
    }
    if (lowDeviceSpecs()) {
        Say(Lines(AdFormat::Interstitial).showLowSpec);
        return;
    }
    // `CoolDownTime_Temp` holds the full length until the wait is over and does not count down, so
    // the logged number is not the time left.
    if (UseCoolDown && CoolDownTime_Temp > 0) {
        Say("UseCoolDown == true and CoolDownTime_Temp > 0 as it is " + std::to_string(CoolDownTime_Temp) +
            " so returning");
        return;
    }
    // Takes a shared pointer of its own, so the ad outlives the `Show` call even if a callback
    // empties the slot meanwhile.
    const AdSlot ad = units.ads[index];
    if (ad && ad->CanShowAd()) {
        // Raised before the ad appears, so the app-open cooldown already counts as active while it
        // is on screen; `AppOpenCooldown` lowers it some time after the close.
        if (adsController) adsController->_appOpenCooldownActive = true;
        // Listeners hear of the ad before it opens, while the facade's own event follows after
        // `Show` returns.
        FullScreenAd_Shown.Invoke();
        ad->Show();
        if (adsController) adsController->OnShowInterstitialAd.Invoke();
        Say(WithIndex(Lines(AdFormat::Interstitial).showing, index));
        return;
    }
    // Nothing is shown by this call even if the load succeeds; the new ad waits for a later show.
    RequestLoad(AdFormat::Interstitial, index);
    Say(WithIndex(Lines(AdFormat::Interstitial).notReady, index));
}

void AdmobManager::ShowRewardedAd(int index, Action _reward, Action _failed) {
    ShowRewardedFormat(AdFormat::Rewarded, index, std::move(_reward), std::move(_failed));
}

void AdmobManager::ShowRewardedInterstitalAd(int index, Action _reward, Action _failed) {
    if (_RewardedInterstitalAdUnit.empty()) {
        Say("_RewardedInterstitalAdUnit is Null");
        return;
    }
    ShowRewardedFormat(AdFormat::RewardedInterstitial, index, std::move(_reward), std::move(_failed));
}

void AdmobManager::ShowRewardedFormat(AdFormat format, int index, Action reward, Action failed) {
    Format units = Units(format);
    if (!units.Has(index)) {
        Say(std::string(AdFormatName(format)) + " unit " + std::to_string(index) + " is not configured");
        return;
    }
    if (lowDeviceSpecs()) {
        Say(Lines(format).showLowSpec);
        return;
    }
    // As with interstitials, the copy keeps the ad alive while `Show` and its callbacks run.
    const AdSlot ad = units.ads[index];
    if (ad && ad->CanShowAd()) {
        if (adsController) adsController->_appOpenCooldownActive = true;
        FullScreenAd_Shown.Invoke();
        // The facade's event comes before `Show` for rewarded interstitials but after it for
        // rewarded ads, so listeners of the two cannot rely on the same order.
        if (format == AdFormat::RewardedInterstitial && adsController)
            adsController->OnShowRewardedInterstitialAd.Invoke();
        // The reward runs only when the network reports it as earned, not when the ad closes. The
        // callback ignores the network's amount, so the caller decides what is granted.
        ad->Show([reward](const AdReward&) {
            if (reward) reward();
        });
        if (format == AdFormat::Rewarded && adsController) adsController->OnShowRewardedAd.Invoke();
        Say(WithIndex(Lines(format).showing, index));
        return;
    }
    // Runs inside this call and before the reload, so the caller has its answer without waiting
    // for the network.
    if (failed) failed();
    RequestLoad(format, index);
    Say(WithIndex(Lines(format).notReady, index));
}

// ---- Cooldowns -----------------------------------------------------------

Routine AdmobManager::CoolDown() {
    // Infinity would hold interstitials back for ever, as NaN would.
    if (!std::isfinite(CoolDownTime)) CoolDownTime = 0.5f;
    // One copy serves both the gate and the wait, so they agree even if `CoolDownTime` is changed
    // during the wait.
    const float seconds = CoolDownTime;
    CoolDownTime_Temp = seconds;
    co_await WaitReal(seconds);
    // Zero opens the gate in `ShowInterstitialAd` again. With the default of 10, interstitials are
    // held back for ten real seconds after one closes.
    CoolDownTime_Temp = 0;
}

void AdmobManager::StartAppOpenCooldown() { StartRoutine(AppOpenCooldown()); }

Routine AdmobManager::AppOpenCooldown() {
    // Set again here because ads of other kinds may lead to this cooldown; the facade may be
    // absent, hence the test.
    if (adsController) adsController->_appOpenCooldownActive = true;
    // An infinite, undefined or negative duration is replaced by 5 seconds, and the field itself
    // is corrected. Zero is accepted.
    if (!std::isfinite(_appOpenCooldownDuration) || _appOpenCooldownDuration < 0) _appOpenCooldownDuration = 5;
    co_await WaitReal(_appOpenCooldownDuration);
    // The facade is tested again because it can disappear during the wait.
    if (adsController) adsController->_appOpenCooldownActive = false;
}

// ---- Paid impressions ----------------------------------------------------

void AdmobManager::ReportPaid(const std::string& formatLabel, const std::string& unitId, const AdValue& value) const {
    // Bad figures are dropped before they reach the revenue reports. A value of zero is accepted;
    // a negative one or a currency such as "usd" is not.
    if (value.valueMicros < 0 || !IsCurrencyCode(value.currencyCode)) {
        Log::Warning("Paid impression of " + formatLabel + " dropped: " + std::to_string(value.valueMicros) +
                     " micros in '" + value.currencyCode + "' is not a value and a three-letter currency");
        return;
    }
    // An impression that arrives before analytics is ready is dropped, not kept for later.
    if (!AnalyticsReady()) return;
    Analytics& analytics = Analytics::Current();
    analytics.LogEvent(kEventAdImpression);
    // The network counts in millionths of the currency unit, so 12,500 micros are reported as
    // 0.0125.
    analytics.LogEvent("ad_impression", {{"ad_platform", std::string("AdMob")},
                                         {"ad_source", std::string("AdMob")},
                                         {"ad_unit_name", unitId},
                                         {"ad_format", formatLabel},
                                         {"value", static_cast<double>(value.valueMicros) / 1e6},
                                         {"currency", value.currencyCode}});
}

// False without a handler as well as with one that has not finished its start-up, so the caller
// needs only this one test.
bool AdmobManager::AnalyticsReady() {
    FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.get();
    return handler && handler->isInitialized;
}
