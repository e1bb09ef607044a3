/*
 * Drives the in-house ad network through configuration, start-up, loading, showing and closing. A
 * unit follows the script given for it, or else the configured fill and delay of its format.
 * Answers and ad events arrive on later frames, so each test asks first, runs frames and then
 * looks at what the callbacks noted. Full-screen ads and banners are also checked through the
 * scene objects under HouseAds, by path, text, button and rectangle.
 */
#include <gtest/gtest.h>

#include <optional>

#include "GameTest.h"
#include "platform/Device.h"
#include "platform/ads/HouseAdNetwork.h"
#include "platform/ui/RectTransform.h"

namespace {
// Times short enough to run through, in an order the tests rely on: the reward comes at 3 s and
// the ad closes itself at 6 s. Interstitials always fill and rewarded ads never do, so a test that
// wants a rewarded ad must script its unit.
HouseAdConfig QuickConfig() {
    HouseAdConfig config = HouseAdConfig::FromText(R"({
        "startSeconds": 0.5, "loadTimeoutSeconds": 4, "autoCloseSeconds": 6, "rewardAfterSeconds": 3,
        "adapters": {"HouseAds": true, "CrossPromo": false},
        "formats": {"interstitial": {"fill": 1, "latencySeconds": 1, "valueMicros": 4500, "currency": "EUR"},
                    "rewarded": {"fill": 0, "latencySeconds": 0.5, "noFillMessage": "Nothing to promote"}}
    })", "test config");
    return config;
}

class HouseAdNetworkTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        network().Configure(QuickConfig());
    }
    static HouseAdNetwork& network() { return HouseAdNetwork::Get(); }

    // Whatever a load reported. An empty answer leaves both ad and error unset, so only the call
    // count shows that it came.
    struct LoadResult {
        int calls = 0;
        std::shared_ptr<FullScreenAd> ad;
        std::optional<std::string> error;
        int64_t frame = 0;
    };
    // The result is shared with the callback, which may run many frames later; holding it by value
    // keeps it alive even if the test has dropped its own pointer.
    std::shared_ptr<LoadResult> Load(AdFormat format, const std::string& unit) {
        auto result = std::make_shared<LoadResult>();
        network().Load(format, unit, AdRequest{}, [result](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
            ++result->calls;
            result->ad = std::move(ad);
            // The text is copied, so the result does not depend on how long the error object
            // lives.
            if (error) result->error = error->message;
            result->frame = Engine::Get().frameCount();
        });
        return result;
    }
    // Loads a unit scripted to fill at once; the two frames are there because no answer comes
    // inside the call. EXPECT is used since ASSERT cannot leave a function that returns a value,
    // so a failed load hands back null.
    std::shared_ptr<FullScreenAd> Loaded(AdFormat format, const std::string& unit) {
        network().Script(unit, HouseAdScript::Filled());
        auto result = Load(format, unit);
        Step(2);
        EXPECT_TRUE(result->ad) << unit;
        return result->ad;
    }
};

// Every load answers exactly once, from a later frame, and never after the time-out.
TEST_F(HouseAdNetworkTest, EveryLoadAnswersOnceWithinTheTimeOut) {
    struct Case {
        const char* name;
        HouseAdScript script;
        bool filled;
        std::optional<std::string> error;
        // Seconds by which the answer must be in: the scripted delay or the 4 s time-out,
        // whichever is shorter, plus 0.1 s for frame rounding.
        float answersBy;
    };
    const Case cases[] = {
        {"filled at once", HouseAdScript::Filled(), true, std::nullopt, 0.1f},
        {"filled late", HouseAdScript::Filled(2.0f), true, std::nullopt, 2.1f},
        {"no fill", HouseAdScript::Unfilled("Sold out", 1.0f), false, "Sold out", 1.1f},
        {"empty answer", HouseAdScript::Nothing(0.5f), false, std::nullopt, 0.6f},
        {"never answers", HouseAdScript::Silent(), false, "Load timed out after 4 s", 4.1f},
        {"slower than the time-out", HouseAdScript::Filled(60.0f), false, "Load timed out after 4 s", 4.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the unit id, so no row is served by another row's script.
        network().Script(c.name, c.script);
        const int64_t asked = Engine::Get().frameCount();
        auto result = Load(AdFormat::Interstitial, c.name);
        EXPECT_EQ(result->calls, 0) << "answered inside the call";
        RunFor(c.answersBy);
        EXPECT_EQ(result->calls, 1);
        EXPECT_GT(result->frame, asked);
        EXPECT_EQ(result->ad != nullptr, c.filled);
        EXPECT_EQ(result->error, c.error);
        // Longer than the 4 s time-out, so a timer still running after a filled load would show up
        // as a second call.
        RunFor(10);
        EXPECT_EQ(result->calls, 1) << "answered twice";
    }
    // Loads that timed out must be gone from the count too, including the silent one and the one
    // due at 60 s.
    EXPECT_EQ(network().loadsInFlight(), 0u);
}

TEST_F(HouseAdNetworkTest, ConfiguredFillAndMessageServeUnscriptedUnits) {
    auto rewarded = Load(AdFormat::Rewarded, "any rewarded unit");
    auto interstitial = Load(AdFormat::Interstitial, "any interstitial unit");
    // Covers both configured delays, 0.5 s for rewarded and 1 s for interstitial.
    RunFor(1.1f);
    EXPECT_EQ(rewarded->error, "Nothing to promote");
    ASSERT_TRUE(interstitial->ad);
    EXPECT_EQ(interstitial->ad->unitId(), "any interstitial unit");
}

TEST_F(HouseAdNetworkTest, OfflineLoadsFailWithAMessage) {
    Device::SetNetworkReachable(false);
    // Scripted to fill, so the failure can only come from being offline.
    network().Script("unit", HouseAdScript::Filled());
    auto result = Load(AdFormat::Interstitial, "unit");
    Step(2);
    EXPECT_FALSE(result->ad);
    EXPECT_EQ(result->error, "Network error: the device is offline");
}

TEST_F(HouseAdNetworkTest, StartUpReportsEveryAdapterOnce) {
    std::optional<InitializationStatus> status;
    int calls = 0;
    // The status is copied because the test reads it after the callback has returned; a null one
    // still counts as a call.
    network().Initialize([&](const InitializationStatus* s) {
        ++calls;
        if (s) status = *s;
    });
    // Start-up is configured to take 0.5 s: at 0.4 s nothing may be reported, at 0.6 s it must be.
    RunFor(0.4f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(network().initialized());
    RunFor(0.2f);
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(network().initialized());
    ASSERT_EQ(status->size(), 2u);
    EXPECT_TRUE(status->at("HouseAds").ready);
    // An adapter that is switched off is still listed, only as not ready.
    EXPECT_FALSE(status->at("CrossPromo").ready);
    RunFor(2);
    EXPECT_EQ(calls, 1);
}

// Opened, paid, reward and closed, in that order, and the reward only when earned.
TEST_F(HouseAdNetworkTest, ARewardedAdPaysItsRewardStrictlyBeforeItCloses) {
    struct Case {
        const char* name;
        float closeAfter;  // seconds; 0: let it close by itself
        bool rewarded;
    };
    // The reward is due at 3 s and the ad closes itself at 6 s, so 1 s is too early to earn it and
    // 3.5 s is late enough.
    const Case cases[] = {{"closed early", 1.0f, false}, {"closed after the reward", 3.5f, true},
                          {"closed by itself", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        network().Script(c.name, HouseAdScript::Filled().Paying({12000, "USD"}));
        auto result = Load(AdFormat::Rewarded, c.name);
        Step(2);
        ASSERT_TRUE(result->ad);
        std::vector<std::string> events;
        auto& ad = *result->ad;
        ad.OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
        ad.OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
        ad.OnAdPaid = [&](const AdValue& v) {
            events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
        };
        ad.Show([&](const AdReward& r) { events.push_back("reward " + r.type); });
        // Show only starts the ad: the events wait for a later frame, though the ad already counts
        // as showing and its screen is active.
        EXPECT_TRUE(events.empty()) << "told inside Show";
        EXPECT_TRUE(network().fullScreenAdShowing());
        EXPECT_TRUE(GameObject::FindByPath("HouseAds/FullScreen")->activeInHierarchy());
        if (c.closeAfter > 0) {
            RunFor(c.closeAfter);
            ASSERT_TRUE(Press("HouseAds/FullScreen/Close"));
        }
        // Outlasts the 6 s after which an ad closes itself. The callbacks hold the local event
        // list by reference, so the ad has to be finished before this pass ends.
        RunFor(7);
        std::vector<std::string> expected{"opened", "paid 12000 USD"};
        if (c.rewarded) expected.push_back("reward coins");
        expected.push_back("closed");
        EXPECT_EQ(events, expected);
        EXPECT_FALSE(network().fullScreenAdShowing());
        EXPECT_FALSE(GameObject::FindByPath("HouseAds/FullScreen")->activeInHierarchy());
    }
}

TEST_F(HouseAdNetworkTest, AnAdShowsOnceAndASecondShowFailsWithAMessage) {
    auto ad = Loaded(AdFormat::Interstitial, "once");
    std::vector<std::string> failures;
    // Set before the first Show, so the single failure expected below also proves that the first
    // one went through.
    ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failures.push_back(e.message); };
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    // With the first showing closed, no other ad is in the way, and the second Show can only fail
    // because this ad is used up.
    ASSERT_TRUE(network().CloseFullScreenAd());
    Step(2);
    ad->Show();
    Step(2);
    EXPECT_EQ(failures, std::vector<std::string>{"The ad has already been shown"});
    EXPECT_FALSE(network().fullScreenAdShowing());
}

TEST_F(HouseAdNetworkTest, ScriptedRefusalsFailToOpen) {
    // Two kinds of refusal: the first ad claims it can be shown and fails only when Show is
    // called, the second says beforehand that it cannot.
    network().Script("broken", HouseAdScript::Filled().FailingToOpen("Promotion artwork missing"));
    network().Script("unshowable", HouseAdScript::Filled().NotShowable());
    auto broken = Load(AdFormat::Interstitial, "broken");
    auto unshowable = Load(AdFormat::Interstitial, "unshowable");
    Step(2);
    EXPECT_TRUE(broken->ad->CanShowAd());
    EXPECT_FALSE(unshowable->ad->CanShowAd());
    std::optional<std::string> failure;
    broken->ad->OnAdFullScreenContentFailed = [&](const AdError& e) { failure = e.message; };
    broken->ad->Show();
    Step(2);
    EXPECT_EQ(failure, "Promotion artwork missing");
    EXPECT_FALSE(network().fullScreenAdShowing());
}

TEST_F(HouseAdNetworkTest, ABannerShowsItselfOnceLoadedAtItsPlaceAndSize) {
    network().Script("bottom", HouseAdScript::Filled(0.5f));
    auto view = network().CreateBannerView("bottom", AdSize::Fixed(320, 50), AdPosition::Bottom);
    int loaded = 0;
    std::optional<AdValue> paid;
    view->OnBannerAdLoaded = [&] { ++loaded; };
    view->OnAdPaid = [&](const AdValue& v) { paid = v; };
    view->LoadAd(AdRequest{});
    // Called while the ad is still loading: nothing may appear yet, and the banner turns visible
    // once the load has finished.
    view->Show();
    EXPECT_FALSE(view->visible()) << "visible before its ad came";
    RunFor(0.6f);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->visible());
    GameObject* banner = GameObject::FindByPath("HouseAds/Banner0");
    ASSERT_TRUE(banner);
    // Measured on a 1280 by 720 canvas: y counts up from the bottom edge, so a bottom banner
    // starts at 0, and centred across it lies at 640.
    UiRect rect = banner->GetComponent<RectTransform>()->CanvasRect({1280, 720});
    EXPECT_FLOAT_EQ(rect.min.y, 0);
    EXPECT_FLOAT_EQ(rect.size().x, 320);
    EXPECT_FLOAT_EQ(rect.size().y, 50);
    EXPECT_FLOAT_EQ(rect.center().x, 640);
    Step();
    ASSERT_TRUE(paid);
    view->Hide();
    // Hiding only switches the object off; after Destroy and one more frame it can no longer be
    // found.
    EXPECT_FALSE(banner->activeSelf());
    view->Destroy();
    Step();
    EXPECT_FALSE(GameObject::FindByPath("HouseAds/Banner0"));
}

TEST_F(HouseAdNetworkTest, BadConfigurationValuesKeepTheirDefaults) {
    struct Case {
        const char* text;
        const char* warning;
    };
    const Case cases[] = {
        {R"({"loadTimeoutSeconds": -1})", "\"loadTimeoutSeconds\" must be a number"},
        {R"({"autoCloseSeconds": "soon"})", "\"autoCloseSeconds\" must be a number"},
        {R"({"formats": {"banner": {"fill": 1.5}}})", "\"fill\" must be a number from 0 to 1"},
        {R"({"formats": {"banner": {"valueMicros": -20}}})", "\"valueMicros\" must be a whole number"},
        {R"({"formats": {"banner": {"currency": "dollars"}}})", "\"currency\" must be three capital letters"},
        {R"({"promotions": [{"title": 3}]})", "a promotion needs a \"title\" and a \"body\""},
        {R"([1, 2])", "is not a JSON object"},
    };
    // Untouched defaults to compare with: a bad value must cost only a warning and leave its
    // setting as it was.
    const HouseAdConfig defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for every row, so a warning from an earlier row cannot satisfy the check.
        Log::ClearCapture();
        HouseAdConfig config = HouseAdConfig::FromText(c.text, "house_ads.json");
        EXPECT_TRUE(Logged(c.warning));
        EXPECT_EQ(config.loadTimeoutSeconds, defaults.loadTimeoutSeconds);
        EXPECT_EQ(config.autoCloseSeconds, defaults.autoCloseSeconds);
        EXPECT_EQ(config.For(AdFormat::Banner).fill, 1.0f);
        EXPECT_EQ(config.For(AdFormat::Banner).value.valueMicros, 1000);
        EXPECT_EQ(config.For(AdFormat::Banner).value.currencyCode, "USD");
        // Even a list whose only promotion is bad, or text that is no JSON object, must leave
        // something to show.
        EXPECT_FALSE(config.promotions.empty());
    }
}

TEST_F(HouseAdNetworkTest, TheShippedConfigurationReadsCleanly) {
    HouseAdConfig config = HouseAdConfig::Load();
    // The file name stands for any complaint about the file: no log line may mention it.
    EXPECT_FALSE(Logged("house_ads.json"));
    EXPECT_GE(config.promotions.size(), 2u);
    // With the reward due after the ad closes itself, a player who waits to the end would never
    // earn it.
    EXPECT_LE(config.rewardAfterSeconds, config.autoCloseSeconds);
    EXPECT_EQ(config.For(AdFormat::Interstitial).value.valueMicros, 4500);
}

TEST_F(HouseAdNetworkTest, ResetDropsEveryLoadUnanswered) {
    network().Script("unit", HouseAdScript::Filled(1));
    auto result = Load(AdFormat::Interstitial, "unit");
    Engine::Reset();
    // Configured again after the reset, as SetUp does before each test.
    network().Configure(QuickConfig());
    // Twice the scripted delay: had the load survived the reset, its answer would have come by
    // now.
    RunFor(2);
    EXPECT_EQ(result->calls, 0);
    EXPECT_EQ(network().loadsInFlight(), 0u);
}
}  // namespace

namespace {
TEST_F(HouseAdNetworkTest, TheAdSaysWhenItPaysAndWhenItCloses) {
    auto rewarded = Loaded(AdFormat::Rewarded, "rewarded");
    rewarded->Show();
    Step();
    // Remaining time is rounded up to whole seconds: one frame in, a little under 3 s is left and
    // 3 is shown.
    EXPECT_EQ(TextAt("HouseAds/FullScreen/Timer"), "Reward in 3 s");
    EXPECT_EQ(TextAt("HouseAds/FullScreen/Format"), "Ad - Rewarded");
    RunFor(3.1f);
    // Once the reward is paid the text counts down to closing instead: about 3.1 s of the 6 s have
    // gone, and the 2.9 s left read as 3.
    EXPECT_EQ(TextAt("HouseAds/FullScreen/Timer"), "Closes in 3 s");
    RunFor(1);
    EXPECT_EQ(TextAt("HouseAds/FullScreen/Timer"), "Closes in 2 s");
}
}  // namespace
