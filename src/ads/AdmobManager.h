// The game's manager of its ad network: one array of units per format
// (identifier, loaded ad, busy flag), the staggered first loads, shows on
// the facade's request, a reload as soon as an ad closes or fails, the
// interstitial cooldown, banners, the country check, the cookie question,
// the consent form and app-open ads, and a revenue report for every paid
// impression.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ads/AdNetworkClient.h"
#include "platform/ui/EventList.h"

class AdsController;

// One configured unit. `Identifiers` reads only `ANDROID` from this and the two rewarded structs
// below, trimmed of surrounding spaces.
struct _InterstitialAd {
    std::string ANDROID, IOS;
};
struct _RewardedAd {
    std::string ANDROID, IOS;
};
struct _RewardedInterstitalAd {
    std::string ANDROID, IOS;
};
struct _appOpen {
    std::string ANDROID, IOS;
};

// `_bannerAd::adSize` stores these as plain numbers, so keep the values fixed when adding a size.
enum class BannerAdSize {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    adaptiveSize = 4,
    adaptiveCustomSize_500 = 5,
    collapsible = 6
};

struct _bannerAd {
    std::string ANDROID, IOS;
    int _AdPosition = 1;  // 0 top ... 6 centre
    int adSize = 0;       // a BannerAdSize
    AdSize cachedSize;
};

struct advanced {
    bool HideAllBannersWhenFullScreenAdShown = true;
    bool OnlyHideTopBannersWhenAppOpenShown = false;
};

// A component whose arrays belong together by index: entry i of a format's units, identifiers,
// slots and flags describes the same ad unit. Resizing one alone breaks that.
class AdmobManager : public Component {
  public:
    using Action = std::function<void()>;
    using AdSlot = std::shared_ptr<FullScreenAd>;

    // May be empty; the full-screen code tests it before each use and goes on without the facade's
    // events and cooldown flag.
    Ref<AdsController> adsController;
    // Raised just before a full-screen ad is told to show.
    EventList<> FullScreenAd_Shown;
    // Raised after a close and after a failure to open alike, when the reload has already been
    // requested.
    EventList<> FullScreenAd_Closed;
    // When set, `Initiliazation` goes to the cookie question first instead of straight to
    // `StartFunctions`.
    bool _AskCookieConsent = false;
    bool _UseMediation = false;
    // Adds the error text and response info to the log after a failed load, whatever the facade's
    // debug mode.
    bool _ExtraErrorLogs = false;
    // On by default. The full-screen identifiers are chosen once in `StartStuff`, so a later
    // change does not swap them.
    bool _TestMode = true;
    // The first refuses interstitial loads, the second loads of both rewarded formats; neither
    // implies the other.
    bool _adsRemoved = false, _adsRemovedAll = false;
    bool StopShowingAdsOnLowEndDevices = false;
    // Makes `lowDeviceSpecs` answer true while the device is offline, which stops loads and shows.
    bool CheckInternetConnectivity = false;
    int minRamSize_GB = 1;

    // A null slot means that no ad is held for that index.
    std::vector<AdSlot> _interstitialAd;
    std::vector<std::string> InterstitialAdId;
    // True from the request until the load fails or the ad closes, so it also covers an ad that is
    // loaded and waiting.
    std::vector<bool> isLoadingInterstitialAd;
    bool UseCoolDown = true;
    // Real seconds between the close of one interstitial and the next permitted show; a value that
    // is not finite becomes 0.5.
    float CoolDownTime = 10;
    // Above zero while the cooldown runs, zero when interstitials may show.
    float CoolDownTime_Temp = 0;
    std::vector<_InterstitialAd> _InterstitialAdUnit;

    std::vector<AdSlot> _rewardedAd;
    std::vector<std::string> RewardedAdId;
    std::vector<bool> isLoadingRewardedAd;
    std::vector<_RewardedAd> _RewardedAdUnit;

    std::vector<AdSlot> _rewardedInterstitialAd;
    std::vector<std::string> RewardedInterstitialAdId;
    std::vector<bool> isLoadingRewardedInterstitialAd;
    std::vector<_RewardedInterstitalAd> _RewardedInterstitalAdUnit;

    // Keeps `StartStuff` from rebuilding the arrays and losing loaded ads.
    bool startStuffLoaded = false;

    // Banners
    std::vector<std::shared_ptr<BannerView>> _bannerViews;
    advanced Advanced;
    std::vector<bool> _bannerLoaded, _bannerShowing, _bannerShowingForAllADs;
    std::vector<std::string> _BannerAdId;
    std::vector<_bannerAd> _BannerAdUnit;

    // Country, consent and app-open ads
    std::string userCountryCode;
    // Four hours are 14,400 seconds, at 10,000,000 ticks each 144,000,000,000. That does not fit
    // in 32 bits, so the `LL` must stay on the first factor.
    int64_t TIMEOUT_AppOpen = 4LL * 3600 * 10'000'000;  // wall-clock ticks of 100 ns
    int64_t _expireTime = 0;
    bool ShowAppOpenAtStartup = false;
    bool ShowAppOpenAtResume = false;
    // Seconds that the facade's flag stays set after a full-screen ad closes; negative or
    // non-finite values become 5.
    float _appOpenCooldownDuration = 5;
    std::vector<AdSlot> _appOpenAd;
    std::vector<std::string> _AppOpenAdId;
    bool isShowingAppopen = false;
    std::vector<bool> isLoadingAppopenAd;
    std::vector<_appOpen> _AppOpenAdUnit;
    static constexpr const char* ConsentKey = "gad_has_consent_for_cookies";

    // Where the country look-up asks; empty skips it. How long it may take.
    std::string countryLookupUrl;
    float countryLookupSeconds = 5;
    // The network's published test unit per format, used in test mode.
    std::string testBannerId, testInterstitialId, testRewardedId, testRewardedInterstitialId, testAppOpenId;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Looks the player's country up, unless a good code is stored already.
    void CountryCheck();
    // Safe to reach from several events, as only the first call does anything.
    void Initiliazation();
    void StartStuff();
    void StartFunctions();
    bool lowDeviceSpecs() const;
    AdRequest CreateAdRequest() const;

    void RequestAndLoadInterstitialAd(int index);
    void ShowInterstitialAd(int index);
    void DestroyInterstitialAd(int index);
    void RequestAndLoadRewardedAd(int index);
    // `_failed` runs inside the call when the unit's slot has no ad that can be shown; `_reward`
    // runs later, if the player earns it. Either may be empty.
    void ShowRewardedAd(int index, Action _reward, Action _failed);
    void DestroyRewardedAd(int index);
    void RequestAndLoadRewarded_InterstitalAd(int index);
    void ShowRewardedInterstitalAd(int index, Action _reward, Action _failed);
    void DestroyRewarded_InterstitalAd(int index);

    void Show_BannerAd(int index);
    void Hide_BannerAd(int index);
    void Destroy_BannerAd(int index);
    void LoadAndShow_BannerAd(int index);
    void LoadAndShow_BannerAd_UPDATED(int index);
    void HideActiveBanners();
    void ShowActiveBanners();
    void HideActiveBannersForAppOpen();
    static AdSize BannerSize(int adSize, const AdSize& previous);

    void GatherConsent(std::function<void(std::string)> onComplete);
    void OpenPrivacyOptions();
    void ResetConsentInformation();
    void LoadAppOpenAd(int index);
    void ShowAppOpenAdIfAvailable(int index);
    void DestroyAppOpenAd(int index);

    // A paid impression of `format` (its "ad_format" label) on unit `unitId`.
    void ReportPaid(const std::string& formatLabel, const std::string& unitId, const AdValue& value) const;
    void Say(const std::string& message) const;
    bool sdkStarted() const { return sdkStarted_; }
    // False for an index out of range, so callers need no check of their own.
    bool loaded(AdFormat format, int index) const;

  private:
    // Only declared here; the definition sits beside the code that uses it, so its layout can
    // change without touching this header.
    struct Format;
    Format Units(AdFormat format);
    const Format Units(AdFormat format) const;
    void RequestLoad(AdFormat format, int index);
    void LoadCompleted(AdFormat format, int index, AdSlot ad, const AdError* error);
    // `error` is null for a normal close and is used only during the call.
    void Closed(AdFormat format, int index, const AdError* error);
    void Attach(AdFormat format, int index, const AdSlot& ad);
    void Destroy(AdFormat format, int index);
    void ShowRewardedFormat(AdFormat format, int index, Action reward, Action failed);
    void StartSdk();
    void SdkStarted(const InitializationStatus* status);
    Routine InitiliazeAdUnits();
    Routine CoolDown();
    Routine AppOpenCooldown();
    void StartAppOpenCooldown();
    void ErrorDetails(const AdError& error) const;
    void SetUpBanners();
    void SetUpAppOpen();
    void BannerLoaded(int index);
    void BannerFailed(int index, const AdError& error);
    void AppOpenLoaded(int index, AdSlot ad, const AdError* error);
    void AppOpenClosed(int index, const AdError* error);
    static bool AnalyticsReady();

    void CountryAnswered(int status, bool ok, const std::string& body, const std::string& why);
    void CookieConsentStep();
    void CookieAnswered(bool accepted);
    void ApplyCookieAnswer(bool accepted);
    void ConsentStep();
    void AppStateChanged(bool foreground);
    Routine AppOpenAtStart();

    // The first three are one-way latches for the start-up steps, each set before its step runs.
    bool initialized_ = false, functionsStarted_ = false, sdkStarted_ = false, cookieAnswered_ = false;
    uint64_t appStateListener_ = 0;
    // Empty while not listening, which `OnEnable` uses to avoid registering twice.
    ListenerId attListener_;
};
