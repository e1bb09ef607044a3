/*
 * Pins down what one rewarded request does: which of its two actions runs, whether it runs inside
 * the call or later, and which units are requested again afterwards. Each row rebuilds the
 * fixture, scripts the network, loads the ads and then counts from that point on. Two further
 * tests cover the banner giving way to the ad and the log lines tied to debug mode.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/Device.h"

namespace {
class RewardedContractTest : public AdsFixture {};

// One rewarded request as every game caller makes it: which action runs
// (and when), and which units are asked for an ad because of it.
TEST_F(RewardedContractTest, EachSituationRunsItsOneActionAndTheLoadsThatFollow) {
    // Neither covers both an ad closed before its reward and a request that is refused; in both,
    // the caller hears nothing.
    enum class Action { Reward, Failed, Neither };
    struct Case {
        const char* name;
        bool rewardedFills, rewardedInterstitialFills;
        std::function<void(AdsController&, AdmobManager&)> adjust;
        float closeAfter;  // 0: the ad (if any) runs until it closes by itself
        Action action;
        bool failedInsideTheCall;
        int rewardedLoads, rewardedInterstitialLoads;  // requests after the call
    };
    // A unit is requested again when its ad was used or found missing. With only the rewarded
    // interstitial loaded, that gives one request for the empty rewarded unit and one to replace
    // the ad just shown. With the rewarded ad loaded, the rewarded interstitial is not touched, so
    // its count is 0. Refused requests load nothing.
    const Case cases[] = {
        {"nothing loaded", false, false, nullptr, 0, Action::Failed, true, 1, 1},
        {"rewarded loaded", true, true, nullptr, 0, Action::Reward, false, 1, 0},
        {"only the rewarded interstitial loaded", false, true, nullptr, 0, Action::Reward, false, 1, 1},
        {"closed early", true, true, nullptr, 1.0f, Action::Neither, false, 1, 0},
        {"all ads off", true, true, [](AdsController& a, AdmobManager&) { a._adsRemovedAll = true; }, 0,
         Action::Neither, false, 0, 0},
        {"low-end device", true, true,
         [](AdsController&, AdmobManager& m) {
             // With the start-up block switched off, the small graphics memory has to stop the
             // request by itself.
             m.StopShowingAdsOnLowEndDevices = false;
             Device::SetGraphicsMemoryOverride(128);
         },
         0, Action::Neither, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (!c.rewardedFills) network().Script(kRewardedUnit, HouseAdScript::Unfilled("none"));
        if (!c.rewardedInterstitialFills) network().Script(kRewardedInterstitialUnit, HouseAdScript::Unfilled("none"));
        AdsController& ads = BuildAndLoad([&](AdsController& a, AdmobManager& m) {
            if (c.adjust) c.adjust(a, m);
        });
        // Taken after BuildAndLoad, so the start-up loads don't count towards the expected
        // numbers.
        const size_t rewardedBefore = network().RequestsFor(kRewardedUnit);
        const size_t interBefore = network().RequestsFor(kRewardedInterstitialUnit);
        int rewards = 0, failures = 0;
        ads.ShowRewardedAd_Admob(0, [&] { ++rewards; }, [&] { ++failures; });
        // No frame has run since the call, so a failure counted here must have been reported
        // synchronously. A reward must not be, as the ad has yet to play.
        EXPECT_EQ(failures, c.failedInsideTheCall ? 1 : 0) << "failure action inside the call";
        EXPECT_EQ(rewards, 0) << "reward inside the call";
        if (c.closeAfter > 0) {
            RunFor(c.closeAfter);
            // One second in is before the reward is earned, so closing now must run neither
            // action.
            ASSERT_TRUE(Press("HouseAds/FullScreen/Close"));
        }
        // Long enough for an ad left alone to finish and for the follow-up loads to be requested.
        RunFor(8);
        EXPECT_FALSE(AdShowing());
        EXPECT_EQ(rewards, c.action == Action::Reward ? 1 : 0);
        EXPECT_EQ(failures, c.action == Action::Failed ? 1 : 0);
        EXPECT_EQ(network().RequestsFor(kRewardedUnit) - rewardedBefore, static_cast<size_t>(c.rewardedLoads));
        EXPECT_EQ(network().RequestsFor(kRewardedInterstitialUnit) - interBefore,
                  static_cast<size_t>(c.rewardedInterstitialLoads));
    }
}

TEST_F(RewardedContractTest, ABannerHidesWhileTheAdPlaysAndComesBackAfter) {
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(0);
    RunFor(0.5f);
    ASSERT_TRUE(IsActive("HouseAds/Banner0"));
    // Both actions may be null; the ad still plays and closes normally.
    ads.ShowRewardedAd_Admob(0, nullptr, nullptr);
    EXPECT_FALSE(IsActive("HouseAds/Banner0"));
    // The background appears exactly while the banner is hidden for the ad, and goes when the
    // banner returns.
    EXPECT_TRUE(IsActive("AdsController/BannerBackground"));
    RunFor(7);
    EXPECT_TRUE(IsActive("HouseAds/Banner0"));
    EXPECT_FALSE(IsActive("AdsController/BannerBackground"));
}

TEST_F(RewardedContractTest, StatusLinesAreWrittenOnlyInDebugMode) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        TearDown();
        SetUp();
        AdsController& ads = BuildAndLoad([debug](AdsController& a, AdmobManager&) { a.DebugMode = debug; });
        ads.ShowRewardedAd_Admob(0, nullptr, nullptr);
        // Comparing with the flag checks both directions: the line must be there in debug mode and
        // absent without it.
        EXPECT_EQ(Logged("###ADMOB### Showing Rewarded Ad index 0 ###ADMOB###"), debug);
        // Set after the first request, so the second one takes the refusal path and writes its own
        // status line.
        ads._adsRemovedAll = true;
        ads.ShowRewardedAd_Admob(0, nullptr, nullptr);
        EXPECT_EQ(Logged("###AdsController### All ads are removed"), debug);
        EXPECT_TRUE(Logged("Internet connected")) << "the connectivity lines are written whatever the mode";
    }
}
}  // namespace
