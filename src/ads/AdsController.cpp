/*
 * Takes ad requests from the game, turns away those ruled out by ad removal, and passes the rest
 * to AdmobManager directly or after a countdown panel. The options in _LoadingAdStuff are shared
 * by the entry points and the countdown, so a call sets them before starting its routine. Awake
 * saves the initial options and must run before RestoreDefaults is used. A countdown requests the
 * missing ad, waits, restores time and sound, then runs the matching show method. The manager's
 * full-screen events hide and return banners, and a separate loop watches the connection.
 */
#include "ads/AdsController.h"

#include <algorithm>
#include <cmath>

#include "ads/AdmobManager.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Scenes.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {
// Accepts an unassigned object, so optional parts of the loading panel need no test at each call.
void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void AdsController::Say(const std::string& message) const {
    if (DebugMode) Log::Info("###AdsController### " + message);
}

// ---- Life ----------------------------------------------------------------

void AdsController::Awake() {
    // The first controller stays; a later one destroys its own object and returns before it
    // touches the manager or saves any defaults.
    if (Instance && Instance.get() != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    // DontDestroyOnLoad applies to root objects, so a controller placed under a parent shares the
    // fate of that parent.
    if (!gameObject().parent()) gameObject().DontDestroyOnLoad();
    if (_admobManager) {
        _admobManager->_TestMode = TestMode;
        // Removing all ads implies removing the ordinary ones. The two flags are combined here
        // because the controller's own _adsRemoved is brought into line only further down.
        _admobManager->_adsRemoved = _adsRemoved || _adsRemovedAll;
        _admobManager->_adsRemovedAll = _adsRemovedAll;
    }
    if (_adsRemovedAll) _adsRemoved = true;
    // Remembers the options as configured, before any custom call can overwrite them.
    // RestoreDefaults returns to these values.
    ShowLoadingBar_Defualt = _LoadingAdStuff.ShowLoadingBar;
    ShowWhenLoaded_Defualt = _LoadingAdStuff.ShowWhenLoaded;
    ShowBackground_Defualt = _LoadingAdStuff.ShowBackground;
    PauseTimeScale_Defualt = _LoadingAdStuff.PauseTimeScale;
    PuaseAudioListerner_Defualt = _LoadingAdStuff.PauseAudioListerner;
}

void AdsController::OnEnable() {
    // Enabling twice must not add the listeners twice, or each full-screen ad would hide and
    // return the banners two times over. The returned handles are kept because OnDisable needs
    // them to remove exactly these listeners.
    if (!_admobManager || subscribed_) return;
    Ref<AdsController> self = this;
    shownListener_ = _admobManager->FullScreenAd_Shown.AddListener([self] {
        if (self) self->HideActiveBanners_All();
    });
    closedListener_ = _admobManager->FullScreenAd_Closed.AddListener([self] {
        if (self) self->ShowActiveBanners_All();
    });
    subscribed_ = true;
}

void AdsController::OnDisable() {
    if (!subscribed_) return;
    // Cleared before the manager is tested, so that a controller whose manager has gone can still
    // subscribe again when enabled.
    subscribed_ = false;
    if (!_admobManager) return;
    _admobManager->FullScreenAd_Shown.RemoveListener(shownListener_);
    _admobManager->FullScreenAd_Closed.RemoveListener(closedListener_);
}

// Checks the connection once even when repeated checks are turned off.
void AdsController::Start() {
    SetActive(_LoadingAdStuff._Timer_Panel, false);
    Check();
    if (InternetCheck.repeatCheck) loop = StartRoutine(CheckLoop());
}

void AdsController::Check() {
    if (!InternetCheck.panel) {
        Log::Warning("No Internet Panel assigned!");
        return;
    }
    const bool offline = Device::internetReachability() == NetworkReachability::NotReachable;
    InternetCheck.panel->SetActive(offline);
    Log::Info(offline ? "No internet!" : "Internet connected");
}

// The interval is read once, before the loop, so changing it later has no effect on a loop already
// running. A setting of 0.5 waits 30 seconds; 0 or a value that is not finite falls back to 5
// minutes, which is 300 seconds.
Routine AdsController::CheckLoop() {
    // A zero, negative or broken interval would check every frame.
    float minutes = InternetCheck.intervalMinutes;
    if (!std::isfinite(minutes) || minutes <= 0) minutes = 5;
    const float seconds = minutes * 60;
    for (;;) {
        Check();
        co_await Wait(seconds);
    }
}

void AdsController::scenechange() { Scenes::Load(1); }

void AdsController::OpenPrivacyOptions() {
    if (_admobManager) _admobManager->OpenPrivacyOptions();
}

// Runs when the manager raises FullScreenAd_Shown. ShowActiveBanners_All is its counterpart on
// FullScreenAd_Closed, and the two must stay paired or the black background would remain on
// screen.
void AdsController::HideActiveBanners_All() {
    Say("HideActiveBanners_All CALLED");
    SetActive(_LoadingAdStuff.BlackBackgroundImageForBanners, true);
    if (_admobManager) _admobManager->HideActiveBanners();
}

void AdsController::ShowActiveBanners_All() {
    Say("ShowActiveBanners_All CALLED");
    SetActive(_LoadingAdStuff.BlackBackgroundImageForBanners, false);
    if (_admobManager) _admobManager->ShowActiveBanners();
}

// ---- Loading options -----------------------------------------------------

void AdsController::RestoreDefaults() {
    _LoadingAdStuff.ShowLoadingBar = ShowLoadingBar_Defualt;
    _LoadingAdStuff.ShowWhenLoaded = ShowWhenLoaded_Defualt;
    _LoadingAdStuff.ShowBackground = ShowBackground_Defualt;
    _LoadingAdStuff.PauseTimeScale = PauseTimeScale_Defualt;
    _LoadingAdStuff.PauseAudioListerner = PuaseAudioListerner_Defualt;
}

// Audio pausing is not covered here. Entry points that take it as an argument assign it themselves
// after this call.
void AdsController::SetOptions(bool showloadingbar, bool showwhenloaded, bool showbackground, bool pausetimescale) {
    _LoadingAdStuff.ShowLoadingBar = showloadingbar;
    _LoadingAdStuff.ShowWhenLoaded = showwhenloaded;
    _LoadingAdStuff.ShowBackground = showbackground;
    _LoadingAdStuff.PauseTimeScale = pausetimescale;
}

// ---- Banners -------------------------------------------------------------

void AdsController::ShowBannerAd_Admob(int index) {
    if (_adsRemoved) {
        Say("Ads are removed: no banner");
        return;
    }
    if (_admobManager) _admobManager->Show_BannerAd(index);
}

void AdsController::HideBannerAd_Admob(int index) {
    if (_admobManager) _admobManager->Hide_BannerAd(index);
}

// Counts the configured units and not the prepared ids. Hide_BannerAd checks the range itself, so
// calling this before the banners are set up only writes log lines.
void AdsController::HideAllBanners_Admob() {
    if (!_admobManager) return;
    for (int i = 0; i < static_cast<int>(_admobManager->_BannerAdUnit.size()); ++i) _admobManager->Hide_BannerAd(i);
}

void AdsController::DestroyBannerAd_Admob(int index) {
    if (_admobManager) _admobManager->Destroy_BannerAd(index);
}

void AdsController::HideAllBanners_ALL() {
    if (_admobManager) HideAllBanners_Admob();
}

// ---- Interstitials -------------------------------------------------------

void AdsController::ShowInterstitialAd_Admob(int index) {
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    RestoreDefaults();
    if (_admobManager) _admobManager->ShowInterstitialAd(index);
}

// The request and the waiting happen in CountdownRoutine. The two empty actions are there because
// an interstitial has no reward to give or refuse.
void AdsController::ShowInterstitialAd_Loading_Admob(int index) {
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    RestoreDefaults();
    StartCountdown(Countdown::Interstitial, index, {}, {});
}

void AdsController::ShowInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                            bool showbackground, bool pausetimescale,
                                                            bool pauseAudioListerner) {
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    // Written to the shared options, where the countdown reads them as it starts. They remain in
    // force afterwards until something calls RestoreDefaults.
    SetOptions(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    _LoadingAdStuff.PauseAudioListerner = pauseAudioListerner;
    StartCountdown(Countdown::Interstitial, index, {}, {});
}

// Shows an ad only when AdMob is listed in adPriority and the unit is already loaded. Otherwise it
// just logs and requests nothing; the countdown version makes the request beforehand and ends
// here.
void AdsController::ShowInterstitialAd_All(int index) {
    RestoreDefaults();
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    if (AdMobInPriority() && _admobManager && _admobManager->loaded(AdFormat::Interstitial, index)) {
        ShowInterstitialAd_Admob(index);
        return;
    }
    Say("No Ad Network is available");
}

void AdsController::ShowInterstitialAd_Loading_All(int index) {
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    RestoreDefaults();
    StartCountdown(Countdown::AllInterstitial, index, {}, {});
}

void AdsController::ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                          bool showbackground, bool pausetimescale) {
    SetOptions(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    if (_adsRemoved) {
        Say("Ads are removed: no interstitial");
        return;
    }
    StartCountdown(Countdown::AllInterstitial, index, {}, {});
}

// ---- Rewarded ------------------------------------------------------------

void AdsController::ShowRewardedAd_Admob(int index, Action _reward, Action _failed) {
    // Tests _adsRemovedAll and not _adsRemoved, so with only the ordinary ads removed a rewarded
    // ad is still offered through this method.
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded ad");
        return;
    }
    RestoreDefaults();
    RewardedFlow(index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_Loading_Admob(int index, Action _reward, Action _failed) {
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded ad");
        return;
    }
    RestoreDefaults();
    StartCountdown(Countdown::Rewarded, index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                        bool showbackground, bool pausetimescale,
                                                        bool pauseAudioListerner, Action _reward, Action _failed) {
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded ad");
        return;
    }
    SetOptions(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    _LoadingAdStuff.PauseAudioListerner = pauseAudioListerner;
    StartCountdown(Countdown::Rewarded, index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitialAd_Admob(int index, Action _reward, Action _failed) {
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded interstitial");
        return;
    }
    RewardedInterstitialFlow(index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob(int index, Action _reward, Action _failed) {
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded interstitial");
        return;
    }
    RestoreDefaults();
    StartCountdown(Countdown::RewardedInterstitial, index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar,
                                                                    bool showwhenloaded, bool showbackground,
                                                                    bool pausetimescale, Action _reward,
                                                                    Action _failed) {
    if (_adsRemovedAll) {
        Say("All ads are removed: no rewarded interstitial");
        return;
    }
    SetOptions(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    StartCountdown(Countdown::RewardedInterstitial, index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_All(int index, Action reward) { ShowRewardedAd_All(index, std::move(reward), {}); }

// Answers through failed whenever it cannot show an ad, be it for removed ads or because nothing
// is loaded. The actions are moved only on the branch that returns straight away, so failed is
// still intact for the call at the end.
void AdsController::ShowRewardedAd_All(int index, Action reward, Action failed) {
    RestoreDefaults();
    if (_adsRemoved) {
        Say("Ads are removed: no rewarded ad");
        if (failed) failed();
        return;
    }
    if (AdMobInPriority() && _admobManager && _admobManager->loaded(AdFormat::Rewarded, index)) {
        ShowRewardedAd_Admob(index, std::move(reward), std::move(failed));
        return;
    }
    Say("No Rewarded Ad Available");
    if (failed) failed();
}

// Whether an ad can be shown is settled when the countdown ends, by ShowRewardedAd_All, which
// receives both actions.
void AdsController::ShowRewardedAd_Loading_All(int index, Action _reward, Action _failed) {
    RestoreDefaults();
    StartCountdown(Countdown::AllRewarded, index, std::move(_reward), std::move(_failed));
}

void AdsController::ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                      bool showbackground, bool pausetimescale, Action _reward,
                                                      Action _failed) {
    SetOptions(showloadingbar, showwhenloaded, showbackground, pausetimescale);
    StartCountdown(Countdown::AllRewarded, index, std::move(_reward), std::move(_failed));
}

// Tests membership only; the place of AdMob in the list makes no difference.
bool AdsController::AdMobInPriority() const {
    return std::find(adPriority.begin(), adPriority.end(), static_cast<int>(AdNetwork::AdMob)) != adPriority.end();
}

// Tries the rewarded ad first and a rewarded interstitial with the same index second. If neither
// is loaded it runs failed and requests both, so that a later attempt may succeed.
void AdsController::RewardedFlow(int index, Action reward, Action failed) {
    RestoreDefaults();
    AdmobManager* manager = _admobManager.get();
    if (!manager || manager->_RewardedAdUnit.empty()) {
        Say("_RewardedAdUnit is Null");
        return;
    }
    if (index < 0 || index >= static_cast<int>(manager->_RewardedAdUnit.size())) {
        Say("Rewarded unit " + std::to_string(index) + " is not configured");
        return;
    }
    // Nothing ever loads on a low-end device; its requests end with neither action.
    if (manager->lowDeviceSpecs()) {
        Say("lowDeviceSpecs == true so no rewarded ad");
        return;
    }
    if (manager->loaded(AdFormat::Rewarded, index)) {
        manager->ShowRewardedAd(index, std::move(reward), std::move(failed));
    } else if (!manager->_RewardedInterstitalAdUnit.empty() &&
               manager->loaded(AdFormat::RewardedInterstitial, index)) {
        // The rewarded ad was missing, so it is requested again while its substitute is on screen.
        manager->RequestAndLoadRewardedAd(index);
        manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
    } else {
        if (failed) failed();
        manager->RequestAndLoadRewardedAd(index);
        manager->RequestAndLoadRewarded_InterstitalAd(index);
        return;
    }
    // Reached only after an ad was passed to the manager; the failing branch returns earlier so no
    // black background is left behind without an ad. RestoreDefaults above means the configured
    // setting decides here, not that of a custom call.
    if (_LoadingAdStuff.ShowBackground) SetActive(_LoadingAdStuff.BlackBackgroundImageForBanners, true);
}

void AdsController::RewardedInterstitialFlow(int index, Action reward, Action failed) {
    AdmobManager* manager = _admobManager.get();
    if (!manager) return;
    if (manager->loaded(AdFormat::RewardedInterstitial, index)) {
        manager->ShowRewardedInterstitalAd(index, std::move(reward), std::move(failed));
        if (_LoadingAdStuff.ShowBackground) SetActive(_LoadingAdStuff.BlackBackgroundImageForBanners, true);
        return;
    }
    Say("_rewardedInterstitialAd[" + std::to_string(index) + "] is Null ");
    manager->RequestAndLoadRewarded_InterstitalAd(index);
}

// ---- Countdown panel -----------------------------------------------------

void AdsController::StartCountdown(Countdown kind, int index, Action reward, Action failed) {
    StartRoutine(CountdownRoutine(kind, index, std::move(reward), std::move(failed)));
}

bool AdsController::CountdownReady(Countdown kind, int index) const {
    const AdmobManager* m = _admobManager.get();
    if (!m) return false;
    switch (kind) {
        case Countdown::Interstitial:
        case Countdown::AllInterstitial: return m->loaded(AdFormat::Interstitial, index);
        case Countdown::RewardedInterstitial: return m->loaded(AdFormat::RewardedInterstitial, index);
        // Covers the rewarded kinds. Either format ends the wait, since RewardedFlow can put a
        // rewarded interstitial in place of a rewarded ad.
        default: return m->loaded(AdFormat::Rewarded, index) || m->loaded(AdFormat::RewardedInterstitial, index);
    }
}

// Shows the panel, pauses what the options ask for, requests the ad, waits, undoes the pause and
// then shows the ad. The background option is copied first, because other calls may change the
// shared options during the wait.
Routine AdsController::CountdownRoutine(Countdown kind, int index, Action reward, Action failed) {
    _loadingAdStuff& o = _LoadingAdStuff;
    const bool showBackground = o.ShowBackground;
    if (o.ShowLoadingBar) {
        SetActive(o.LoadingType_Integer, false);
        SetActive(o.LoadingType_Bar, true);
        StartRoutine(LoadingBarRoutine());
    } else {
        SetActive(o.LoadingType_Integer, true);
        SetActive(o.LoadingType_Bar, false);
    }
    SetActive(o._Timer_Panel, true);
    SetActive(o._FullScreenBackGround, showBackground);
    // The first of overlapping countdowns keeps what the player had set.
    if (countdowns_++ == 0) {
        timeScaleBefore_ = Time::timeScale();
        volumeBefore_ = AudioListener::volume();
    }
    if (o.PauseTimeScale) Time::SetTimeScale(0);
    if (o.PauseAudioListerner) AudioListener::SetVolume(0);

    // Requests come before the wait so that the ad can arrive while the player watches the
    // countdown. A format that is already loaded is not requested again.
    if (AdmobManager* m = _admobManager.get()) {
        switch (kind) {
            case Countdown::Interstitial:
            case Countdown::AllInterstitial:
                if (!m->loaded(AdFormat::Interstitial, index)) {
                    m->RequestAndLoadInterstitialAd(index);
                    Say("RequestAndLoadInterstitialAd in loading");
                }
                break;
            case Countdown::Rewarded:
                if (index < static_cast<int>(m->_RewardedAdUnit.size())) {
                    if (!m->loaded(AdFormat::Rewarded, index)) m->RequestAndLoadRewardedAd(index);
                } else if (index < static_cast<int>(m->_RewardedInterstitalAdUnit.size()) &&
                           !m->loaded(AdFormat::RewardedInterstitial, index)) {
                    m->RequestAndLoadRewarded_InterstitalAd(index);
                }
                break;
            case Countdown::RewardedInterstitial:
                if (!m->loaded(AdFormat::RewardedInterstitial, index)) m->RequestAndLoadRewarded_InterstitalAd(index);
                break;
            case Countdown::AllRewarded:
                if (!m->loaded(AdFormat::Rewarded, index)) m->RequestAndLoadRewardedAd(index);
                if (!m->loaded(AdFormat::RewardedInterstitial, index)) m->RequestAndLoadRewarded_InterstitalAd(index);
                break;
        }
    }

    const bool showWhenLoaded = o.ShowWhenLoaded;
    int left = o._CountdownTime;
    // A loaded ad skips the wait entirely if the option allows it. RewardedInterstitial is left
    // out, so its first readiness test comes after one second and the panel is seen for at least
    // that long when the countdown time is positive.
    if (showWhenLoaded && kind != Countdown::RewardedInterstitial && CountdownReady(kind, index)) left = 0;
    // From 3 with nothing loaded the display runs 3, 2, 1, one second each. If the ad is ready
    // after the second tick and showing early is allowed, left goes from 2 to 0 and the wait ends
    // after two seconds. WaitReal is needed because the time scale may be 0. A time of zero or
    // less does not wait at all.
    while (left > 0) {
        if (o._CountdownDisplay) o._CountdownDisplay->text = std::to_string(left);
        co_await WaitReal(1);
        left = showWhenLoaded && CountdownReady(kind, index) ? 0 : left - 1;
    }

    if (o._CountdownDisplay) o._CountdownDisplay->text = "0";
    // Only the last countdown to finish closes the panel and restores time and sound; an earlier
    // one would otherwise resume the game beneath the panel of another.
    if (--countdowns_ == 0) {
        SetActive(o._Timer_Panel, false);
        Time::SetTimeScale(timeScaleBefore_);
        AudioListener::SetVolume(volumeBefore_);
    }
    SetActive(o._FullScreenBackGround, false);
    if (kind != Countdown::Rewarded && kind != Countdown::AllRewarded && showBackground)
        SetActive(o.BlackBackgroundImageForBanners, false);

    // Runs after the restore above, so whatever the ad or its actions do to time and sound is not
    // overwritten by this countdown. The two All kinds test for removed ads once more in the
    // methods they call.
    switch (kind) {
        case Countdown::Interstitial:
            if (_admobManager) _admobManager->ShowInterstitialAd(index);
            break;
        case Countdown::Rewarded: RewardedFlow(index, std::move(reward), std::move(failed)); break;
        case Countdown::RewardedInterstitial: RewardedInterstitialFlow(index, std::move(reward), std::move(failed)); break;
        case Countdown::AllInterstitial: ShowInterstitialAd_All(index); break;
        case Countdown::AllRewarded: ShowRewardedAd_All(index, std::move(reward), std::move(failed)); break;
    }
}

// Fills the bar over the full countdown time, independently of the counter in CountdownRoutine. It
// uses unscaled time because the time scale may be 0.
Routine AdsController::LoadingBarRoutine() {
    const float total = static_cast<float>(std::max(0, _LoadingAdStuff._CountdownTime));
    float elapsed = 0;
    while (elapsed < total) {
        elapsed += Time::unscaledDeltaTime();
        // With a total of 5, an elapsed 2.5 gives 0.5. The last frame can overshoot, 5.02 / 5
        // being above 1, hence the clamp. A total of 0 never enters the loop, so there is no
        // division by zero and the bar goes straight to full.
        if (_LoadingAdStuff.Loading_Bar) _LoadingAdStuff.Loading_Bar->SetValue(std::clamp(elapsed / total, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (_LoadingAdStuff.Loading_Bar) _LoadingAdStuff.Loading_Bar->SetValue(1);
    SetActive(_LoadingAdStuff._FullScreenBackGround, false);
    if (_LoadingAdStuff.ShowBackground) SetActive(_LoadingAdStuff.BlackBackgroundImageForBanners, false);
}

// ---- Self-tests for a debug panel ----------------------------------------

void AdsController::Test_Reward() const { Log::Info("Reward Given"); }
void AdsController::Test_Reward_All() const { Log::Info("Reward Given All"); }

// These tests use unit 0 except where an index is passed, and give only a reward action. The
// action holds a checked reference because it may run long after the button was pressed.
void AdsController::Test_ShowReward_Admob() {
    ShowRewardedAd_Admob(0, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward();
    });
}
void AdsController::Test_ShowRewardLoading_Admob() {
    ShowRewardedAd_Loading_Admob(0, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward();
    });
}
void AdsController::Test_ShowRewardInter_Admob() {
    ShowRewardedInterstitialAd_Admob(0, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward();
    });
}
void AdsController::Test_ShowRewardInterLoading_Admob() {
    ShowRewardedInterstitialAd_Loading_Admob(0, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward();
    });
}
void AdsController::Test_ShowReward_All(int index) {
    ShowRewardedAd_All(index, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward_All();
    });
}
void AdsController::Test_ShowRewardedAd_Loading_All(int index) {
    ShowRewardedAd_Loading_All(index, [self = Ref<AdsController>(this)] {
        if (self) self->Test_Reward_All();
    });
}
