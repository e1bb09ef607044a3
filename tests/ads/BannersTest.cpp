/*
 * Follows banner views from request to removal: showing and hiding while a load runs, the swap
 * made by a rectangle panel, full-screen ads that put banners away, sizes, and failed loads. Most
 * tests go through the facade's show and hide calls and then read the manager's views. The fixture
 * answers a banner after 0.2 s, so a run of 0.3 s lies just past the load, and what is checked
 * before it sees a banner still loading.
 */
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/RectBanner_Script.h"
#include "platform/ui/RectTransform.h"

namespace {
class BannersTest : public AdsFixture {
  protected:
    // The list may be shorter than the unit number and may hold empty slots; both count as not
    // visible.
    bool Visible(int unit) const {
        const auto& views = manager()._bannerViews;
        return unit < static_cast<int>(views.size()) && views[unit] && views[unit]->visible();
    }
    // Counts the views that exist, hidden or still loading ones included.
    int Views() const {
        int n = 0;
        for (const auto& v : manager()._bannerViews) n += v != nullptr;
        return n;
    }
};

TEST_F(BannersTest, AShowWhileLoadingMakesOneViewThatAppearsWhenLoaded) {
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(0);
    ads.ShowBannerAd_Admob(0);
    EXPECT_TRUE(Logged("Already bannerShowing [0] because _bannerShowing[0]==true"));
    EXPECT_EQ(Views(), 1);
    // No time has passed since the request, so the view exists but has nothing to show yet.
    EXPECT_FALSE(Visible(0));
    RunFor(0.3f);
    EXPECT_TRUE(Visible(0));
    EXPECT_EQ(network().RequestsFor("citybite/banner/menu-bottom"), 1u);
}

TEST_F(BannersTest, AHideWhileLoadingHidesTheBannerAgainOnceLoaded) {
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(0);
    // The hide comes before the load ends; the wish has to be remembered and applied when the
    // banner arrives.
    ads.HideBannerAd_Admob(0);
    RunFor(0.3f);
    EXPECT_FALSE(Visible(0));
    EXPECT_TRUE(Logged("OnBannerAdLoaded Called Hide Because _bannerShowing[index] == false"));
}

TEST_F(BannersTest, ARectanglePanelSwapsUnitOneForUnitTwo) {
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(1);
    RunFor(0.3f);
    GameObject& panel = Make("ShopPanel");
    panel.AddComponent<RectBanner_Script>();
    RunFor(0.3f);
    EXPECT_FALSE(Visible(1));
    EXPECT_TRUE(Visible(2));
    panel.SetActive(false);
    // Checked without running a frame: the swap back happens within SetActive itself.
    EXPECT_TRUE(Visible(1));
    EXPECT_FALSE(Visible(2));
    panel.SetActive(true);
    EXPECT_TRUE(Visible(2));
    EXPECT_EQ(network().RequestsFor("citybite/banner/panel-rectangle"), 1u) << "loaded on its first show only";
}

// No facade is built here, so the panel's script has to cope with a missing AdsController both
// when it appears and when it goes.
TEST_F(BannersTest, ARectanglePanelWithoutAFacadeDoesNothing) {
    GameObject& panel = Make("ShopPanel");
    panel.AddComponent<RectBanner_Script>();
    Step();
    panel.SetActive(false);
    Step();
    EXPECT_TRUE(network().requests().empty());
}

// Exactly the banners visible before a full-screen ad are visible after it.
TEST_F(BannersTest, AFullScreenAdPutsAwayOnlyTheBannersThatWereUp) {
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(0);
    ads.ShowBannerAd_Admob(1);
    RunFor(0.3f);
    ads.HideBannerAd_Admob(1);
    ads.ShowInterstitialAd_Admob(0);
    EXPECT_FALSE(Visible(0));
    ads.HideBannerAd_Admob(0);  // hidden by the game while the ad had it hidden
    // Longer than the 6 s after which the house ad closes by itself.
    RunFor(7);
    // Unit 0 was up when the ad opened, so it returns although the game hid it meanwhile. Unit 1
    // was hidden beforehand and stays so.
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
}

TEST_F(BannersTest, AnAppOpenAdHidesOnlyTopBannersWhenSoConfigured) {
    AdsController& ads = BuildAndLoad([](AdsController&, AdmobManager& m) {
        m.Advanced.HideAllBannersWhenFullScreenAdShown = false;
        m.Advanced.OnlyHideTopBannersWhenAppOpenShown = true;
    });
    ads.ShowBannerAd_Admob(0);  // bottom
    ads.ShowBannerAd_Admob(1);  // top
    RunFor(0.3f);
    ads.ShowInterstitialAd_Admob(0);
    // With HideAllBannersWhenFullScreenAdShown off, both banners stay up behind the interstitial.
    // Only the app-open ad further down takes away the top one.
    EXPECT_TRUE(Visible(0));
    EXPECT_TRUE(Visible(1)) << "an interstitial hides nothing in this configuration";
    RunFor(7);
    RunFor(5.1f);  // past the app-open cooldown
    manager().ShowAppOpenAdIfAvailable(0);
    ASSERT_TRUE(manager().isShowingAppopen);
    EXPECT_TRUE(Visible(0));
    EXPECT_FALSE(Visible(1));
    RunFor(7);
    EXPECT_TRUE(Visible(1));
}

TEST_F(BannersTest, EachSizeOfTheTableIsRequested) {
    struct Case {
        int adSize;
        int width, height;
        bool adaptive;
    };
    // Number 5 keeps a width of 500 but leaves the height to the adaptive size, while 4 leaves
    // both open. Number 6 gives the same 320 by 50 as number 0.
    const Case cases[] = {{0, 320, 50, false},  {1, 300, 250, false}, {2, 468, 60, false}, {3, 728, 90, false},
                          {4, 0, 0, true},      {5, 500, 0, true},    {6, 320, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adSize);
        AdSize size = AdmobManager::BannerSize(c.adSize, AdSize::Fixed(1, 1));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        EXPECT_EQ(size.adaptive, c.adaptive);
    }
    // A number outside the table returns the second argument, so a caller can pass the size to
    // keep.
    AdSize kept = AdmobManager::BannerSize(9, AdSize::Fixed(728, 90));
    EXPECT_EQ(kept.width, 728);
}

TEST_F(BannersTest, AFirstViewWithAnUnknownSizeIsAStandardBanner) {
    // 42 isn't in the table either, and a first view has no earlier size to keep, so 320 by 50 is
    // expected.
    AdsController& ads = BuildAndLoad([](AdsController&, AdmobManager& m) { m._BannerAdUnit[0].adSize = 42; });
    ads.ShowBannerAd_Admob(0);
    RunFor(0.3f);
    GameObject* view = GameObject::FindByPath("HouseAds/Banner0");
    ASSERT_TRUE(view);
    UiRect rect = view->GetComponent<RectTransform>()->CanvasRect({1280, 720});
    EXPECT_FLOAT_EQ(rect.size().x, 320);
    EXPECT_FLOAT_EQ(rect.size().y, 50);
}

TEST_F(BannersTest, AFailedBannerKeepsItsViewAndIsNotReloaded) {
    network().Script("citybite/banner/menu-bottom", HouseAdScript::Unfilled("No banner today"));
    AdsController& ads = BuildAndLoad();
    ads.ShowBannerAd_Admob(0);
    RunFor(1);
    EXPECT_TRUE(Logged("_bannerViews 0 Banner ad failed to load with error: No banner today"));
    // Hiding and showing again reuses the failed view: the request count stays at 1, and only
    // DestroyBannerAd_Admob removes the view.
    ads.HideBannerAd_Admob(0);
    ads.ShowBannerAd_Admob(0);
    RunFor(1);
    EXPECT_EQ(Views(), 1);
    EXPECT_EQ(network().RequestsFor("citybite/banner/menu-bottom"), 1u);
    ads.DestroyBannerAd_Admob(0);
    EXPECT_EQ(Views(), 0);
    EXPECT_FALSE(manager()._bannerShowing[0]);
}
}  // namespace
