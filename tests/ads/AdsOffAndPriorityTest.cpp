/*
 * Checks which ad calls still work under each removal switch and under a priority list without a
 * known network. Every case starts a fresh run, then tries a banner, an interstitial and both
 * rewarded forms in turn, waiting between them so that one ad doesn't block the next.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"

namespace {
class AdsOffAndPriorityTest : public AdsFixture {};

// Ads off stops banners, interstitials and the "_All" rewarded forms; only
// all-ads-off stops the rewarded "_Admob" form too.
TEST_F(AdsOffAndPriorityTest, EachSwitchStopsWhatItNames) {
    struct Case {
        const char* name;
        bool adsRemoved, adsRemovedAll;
        std::vector<int> priority;
        bool interstitial, banner, rewardedAdmob, rewardedAll;
        int allFailures;  // the "_All" rewarded form runs its failure action when it refuses
    };
    const Case cases[] = {
        {"ads on", false, false, {0}, true, true, true, true, 0},
        {"ads off", true, false, {0}, false, false, true, false, 1},
        {"all ads off", false, true, {0}, false, false, false, false, 1},
        {"no known network in the priority list", false, false, {7}, true, true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdsController& ads = BuildAndLoad([&](AdsController& a, AdmobManager&) {
            a._adsRemoved = c.adsRemoved;
            a._adsRemovedAll = c.adsRemovedAll;
            a.adPriority = c.priority;
        });
        ads.ShowBannerAd_Admob(0);
        RunFor(0.3f);
        EXPECT_EQ(GameObject::FindByPath("HouseAds/Banner0") != nullptr, c.banner);

        ads.ShowInterstitialAd_Admob(0);
        EXPECT_EQ(AdShowing(), c.interstitial);
        network().CloseFullScreenAd();
        RunFor(12);  // past the cooldowns and the reload

        int rewards = 0, failures = 0;
        ads.ShowRewardedAd_Admob(0, [&] { ++rewards; }, [&] { ++failures; });
        EXPECT_EQ(AdShowing(), c.rewardedAdmob);
        // Eight seconds covers the fixture's reward after 3 s and its automatic close after 6 s.
        RunFor(8);
        EXPECT_EQ(rewards, c.rewardedAdmob ? 1 : 0);
        // Zero in every case: when all ads are off, this form refuses without running its failure
        // action, unlike the "_All" form below.
        EXPECT_EQ(failures, 0);

        rewards = failures = 0;
        ads.ShowRewardedAd_All(0, [&] { ++rewards; }, [&] { ++failures; });
        EXPECT_EQ(AdShowing(), c.rewardedAll);
        RunFor(8);
        EXPECT_EQ(rewards, c.rewardedAll ? 1 : 0);
        EXPECT_EQ(failures, c.allFailures);
    }
}
}  // namespace
