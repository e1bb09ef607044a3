// The one object through which the game asks for ads. It applies the
// ads-off switches, restores or overrides the loading options, runs the
// countdown panel that announces a full-screen ad, and hands the load and
// show work to the ad unit manager. It lives for the whole run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/EventList.h"

class AdmobManager;
class Button;
class Slider;
class Text;

// The value 0 is written out because adPriority holds networks as plain ints that a scene stores;
// renumbering an entry would change what a stored list means.
enum class AdNetwork { AdMob = 0 };

// The interval is held in minutes, so the default 5 is 300 to anything that waits in seconds.
struct internetCheck {
    bool repeatCheck = false;
    float intervalMinutes = 5;
    Ref<GameObject> panel;
};

// The loading options in force now. The five flags start with the same values as the _Defualt
// fields of AdsController, so a changed starting value belongs in both places.
struct _loadingAdStuff {
    bool ShowLoadingBar = false;
    bool ShowWhenLoaded = false;
    bool ShowBackground = true;
    bool PauseTimeScale = true;
    bool PauseAudioListerner = false;
    // An int, so a fractional length is cut on assignment: 2.5 becomes 2.
    int _CountdownTime = 3;
    Ref<GameObject> _Timer_Panel;
    Ref<GameObject> _FullScreenBackGround;
    Ref<Text> _CountdownDisplay;
    Ref<GameObject> LoadingType_Integer;
    Ref<GameObject> LoadingType_Bar;
    Ref<Slider> Loading_Bar;
    Ref<GameObject> BlackBackgroundImageForBanners;
};

struct _cookieConsent {
    Ref<GameObject> consentPanel;
    Ref<Button> yesButton;
    Ref<Button> noButton;
};

class AdsController : public Component {
  public:
    using Action = std::function<void()>;

    // Being inline, this is one variable shared by all the sources that include the header. It may
    // be empty: RectBanner_Script and RewardReadyCheck both test the pointer from get() before
    // using it, and new callers must too.
    static inline Ref<AdsController> Instance;

    bool TestMode = true;
    bool DebugMode = false;
    internetCheck InternetCheck;
    RoutineHandle loop;
    bool _appOpenCooldownActive = false;
    // RewardReadyCheck reads this directly to ask about rewarded slot 0; while it is empty, that
    // check counts as not ready and keeps polling.
    Ref<AdmobManager> _admobManager;
    // Whole numbers, as a scene stores them: an entry that names no network is skipped.
    std::vector<int> adPriority{static_cast<int>(AdNetwork::AdMob)};
    _loadingAdStuff _LoadingAdStuff;
    bool _adsRemoved = false;
    bool _adsRemovedAll = false;
    _cookieConsent _CookieConsent;
    // Kept apart from _LoadingAdStuff, so a call that overrides the live flags does not lose the
    // values to go back to.
    bool ShowLoadingBar_Defualt = false, ShowWhenLoaded_Defualt = false, ShowBackground_Defualt = true,
         PauseTimeScale_Defualt = true, PuaseAudioListerner_Defualt = false;
    // These events carry no arguments, so a listener learns that an ad of that kind was shown but
    // not which index.
    EventList<> OnShowInterstitialAd, OnShowRewardedAd, OnShowRewardedInterstitialAd, OnShowAppOpen;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The index picks the banner unit. RectBanner_Script swaps units by hiding 1 before showing 2,
    // and does the reverse when its panel closes.
    void ShowBannerAd_Admob(int index);
    void HideBannerAd_Admob(int index);
    void HideAllBanners_Admob();
    void DestroyBannerAd_Admob(int index);
    void HideAllBanners_ALL();

    void ShowInterstitialAd_Admob(int index);
    void ShowInterstitialAd_Loading_Admob(int index);
    // Five bools in a row: the compiler accepts them in any order, so check them against the
    // names. For example, (0, true, false, true, false, false) asks for the bar and the
    // background, and pauses neither time nor audio.
    void ShowInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                 bool showbackground, bool pausetimescale, bool pauseAudioListerner);

    // An omitted _failed is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it has to be tested before it is called.
    void ShowRewardedAd_Admob(int index, Action _reward, Action _failed = {});
    void ShowRewardedAd_Loading_Admob(int index, Action _reward, Action _failed = {});
    void ShowRewardedAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded, bool showbackground,
                                             bool pausetimescale, bool pauseAudioListerner, Action _reward,
                                             Action _failed = {});
    void ShowRewardedInterstitialAd_Admob(int index, Action _reward, Action _failed = {});
    void ShowRewardedInterstitialAd_Loading_Admob(int index, Action _reward, Action _failed = {});
    // There is no audio flag here, unlike in the rewarded version above, so the reward follows
    // directly after pausetimescale.
    void ShowRewardedInterstitialAd_Loading_Admob_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                                         bool showbackground, bool pausetimescale, Action _reward,
                                                         Action _failed = {});

    void ShowInterstitialAd_All(int index);
    void ShowInterstitialAd_Loading_All(int index);
    void ShowInterstitialAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded,
                                               bool showbackground, bool pausetimescale);
    void ShowRewardedAd_All(int index, Action reward);
    // A separate overload with no default for failed: giving it one would make a call with just an
    // index and a reward ambiguous.
    void ShowRewardedAd_All(int index, Action reward, Action failed);
    void ShowRewardedAd_Loading_All(int index, Action _reward, Action _failed = {});
    void ShowRewardedAd_Loading_All_Custom(int index, bool showloadingbar, bool showwhenloaded, bool showbackground,
                                           bool pausetimescale, Action _reward, Action _failed = {});

    void Check();
    void scenechange();
    // The consent service's privacy-options form, for the settings screen.
    void OpenPrivacyOptions();

    void Test_ShowReward_Admob();
    void Test_ShowRewardLoading_Admob();
    void Test_ShowRewardInter_Admob();
    void Test_ShowRewardInterLoading_Admob();
    void Test_ShowReward_All(int index);
    void Test_ShowRewardedAd_Loading_All(int index);

    void HideActiveBanners_All();
    void ShowActiveBanners_All();

    // A status line, written only in debug mode.
    void Say(const std::string& message) const;
    // A count rather than a yes or no, because countdowns can overlap; 0 means none is running.
    int countdownsRunning() const { return countdowns_; }

  private:
    // One value names both the ad format and whether the request came for a single network or for
    // all, so the countdown functions below can share one signature.
    enum class Countdown { Interstitial, Rewarded, RewardedInterstitial, AllInterstitial, AllRewarded };

    void RestoreDefaults();
    void SetOptions(bool showloadingbar, bool showwhenloaded, bool showbackground, bool pausetimescale);
    void StartCountdown(Countdown kind, int index, Action reward, Action failed);
    // The callbacks are taken by value on purpose: a coroutine keeps its own copies across each
    // wait, whereas references could dangle once the caller has returned.
    Routine CountdownRoutine(Countdown kind, int index, Action reward, Action failed);
    Routine LoadingBarRoutine();
    Routine CheckLoop();
    bool CountdownReady(Countdown kind, int index) const;
    void RewardedFlow(int index, Action reward, Action failed);
    void RewardedInterstitialFlow(int index, Action reward, Action failed);
    bool AdMobInPriority() const;
    void Test_Reward() const;
    void Test_Reward_All() const;

    bool subscribed_ = false;
    ListenerId shownListener_, closedListener_;
    // Overlapping countdowns share one panel: the first remembers the game's
    // time scale and volume, the last one to end puts them back.
    int countdowns_ = 0;
    // Saved by the first countdown only. If the first stores a time scale of 1 and pauses to 0, a
    // second one saving again would store 0, and the game would stay frozen after the last
    // restore.
    float timeScaleBefore_ = 1, volumeBefore_ = 1;
};
