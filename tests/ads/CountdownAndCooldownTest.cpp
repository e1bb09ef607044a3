/*
 * Covers three things around a full-screen ad: the loading countdown that pauses game and sound,
 * the cooldown between interstitials, and the reporting of paid impressions. The countdown tests
 * compare time scale and volume before, during and after. The reporting tests read back the file
 * written by the local analytics, one JSON event to a line. Tests that loop over cases call
 * TearDown and SetUp themselves, so no case inherits the state of the one before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "AdsFixture.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"
#include "platform/services/LocalAnalytics.h"
#include "services/FirebaseAnalyticsHandler.h"

namespace {
class CountdownAndCooldownTest : public AdsFixture {
  protected:
    // The game's analytics wrapper, started: paid impressions are only reported through a ready one.
    void AnalyticsStarted() {
        // Collection has to be on and the wrapper marked ready; the flag is set by hand, so the
        // tests needn't wait for a real start-up.
        LocalAnalytics::Get().SetAnalyticsCollectionEnabled(true);
        Make("Analytics").AddComponent<FirebaseAnalyticsHandler>().isInitialized = true;
    }
};

// The countdown pauses the game and the sound, in real time, then puts back
// exactly what the player had: a paused game stays paused, a quiet one quiet.
TEST_F(CountdownAndCooldownTest, TheCountdownGivesBackTheTimeScaleAndVolumeItFound) {
    struct Case {
        const char* name;
        float timeScale, volume;
        bool pauseAudio;
    };
    const Case cases[] = {{"running game", 1, 0.5f, true},
                          {"paused game", 0, 0.5f, true},
                          {"running, sound left alone", 1, 0.3f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AdsController& ads = BuildAndLoad([&](AdsController& a, AdmobManager&) {
            a._LoadingAdStuff.PauseAudioListerner = c.pauseAudio;
        });
        // Set after the loading run and just before the countdown, since these are the values it
        // has to find and give back.
        Time::SetTimeScale(c.timeScale);
        AudioListener::SetVolume(c.volume);
        ads.ShowInterstitialAd_Loading_Admob(0);
        EXPECT_TRUE(IsActive("AdsController/TimerPanel"));
        EXPECT_EQ(TextAt("AdsController/TimerPanel/Seconds/Count"), "3");
        EXPECT_EQ(Time::timeScale(), 0);
        // With PauseAudioListerner off the volume isn't touched, so the third case keeps 0.3
        // throughout.
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.pauseAudio ? 0 : c.volume);
        RunFor(1.05f);
        EXPECT_EQ(TextAt("AdsController/TimerPanel/Seconds/Count"), "2") << "counts in real time while paused";
        // Together with the 1.05 s above this makes 3.05 s, just past a countdown from 3.
        RunFor(2.0f);
        EXPECT_FALSE(IsActive("AdsController/TimerPanel"));
        // For the paused game this is 0: the countdown must not set the game running by restoring
        // a fixed 1.
        EXPECT_EQ(Time::timeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
        EXPECT_TRUE(AdShowing()) << "the interstitial follows the countdown";
    }
}

TEST_F(CountdownAndCooldownTest, OverlappingCountdownsRestoreOnlyWhenTheLastEnds) {
    AdsController& ads = BuildAndLoad([](AdsController& a, AdmobManager&) { a._LoadingAdStuff.PauseAudioListerner = true; });
    AudioListener::SetVolume(0.8f);
    ads.ShowInterstitialAd_Loading_Admob(0);
    RunFor(1.5f);
    // The second countdown starts at 1.5 s, when time scale and volume are already 0. Restoring
    // what it found itself would leave the game paused and silent.
    ads.ShowRewardedAd_Loading_Admob(0, nullptr, nullptr);
    EXPECT_EQ(ads.countdownsRunning(), 2);
    // Now at 3.1 s: the first countdown ended at 3.0 s, the second lasts until 4.5 s. The next run
    // reaches 4.6 s, past both.
    RunFor(1.6f);
    EXPECT_EQ(ads.countdownsRunning(), 1);
    EXPECT_EQ(Time::timeScale(), 0) << "the second countdown still runs";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(IsActive("AdsController/TimerPanel"));
    RunFor(1.5f);
    EXPECT_EQ(ads.countdownsRunning(), 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST_F(CountdownAndCooldownTest, AnInterstitialWithinTheCooldownIsRefusedThenShown) {
    AdsController& ads = BuildAndLoad([](AdsController&, AdmobManager& m) {
        m.UseCoolDown = true;
        m.CoolDownTime = 4;
    });
    ads.ShowInterstitialAd_Admob(0);
    ASSERT_TRUE(AdShowing());
    ASSERT_TRUE(Press("HouseAds/FullScreen/Close"));
    // Enough for the reload, which takes 0.2 s, but well inside the cooldown of 4 s. The refusal
    // below is therefore due to the cooldown and not to a missing ad.
    RunFor(1);
    ASSERT_TRUE(manager().loaded(AdFormat::Interstitial, 0)) << "reloaded on close";
    ads.ShowInterstitialAd_Admob(0);
    EXPECT_FALSE(AdShowing());
    EXPECT_TRUE(Logged("UseCoolDown == true and CoolDownTime_Temp > 0 as it is 4"));
    // Brings the time since the close to 4.1 s, just over the cooldown.
    RunFor(3.1f);
    ads.ShowInterstitialAd_Admob(0);
    EXPECT_TRUE(AdShowing());
}

TEST_F(CountdownAndCooldownTest, ANonFiniteCooldownBecomesHalfASecond) {
    // NaN compares false with everything and infinity never counts down, so either one left in
    // place could upset the cooldown for good.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        AdsController& ads = BuildAndLoad([bad](AdsController&, AdmobManager& m) { m.CoolDownTime = bad; });
        ads.ShowInterstitialAd_Admob(0);
        ASSERT_TRUE(Press("HouseAds/FullScreen/Close"));
        Step(2);
        EXPECT_EQ(manager().CoolDownTime, 0.5f);
        // Covers both the replaced cooldown of 0.5 s and the reload after the close.
        RunFor(0.6f);
        ads.ShowInterstitialAd_Admob(0);
        EXPECT_TRUE(AdShowing());
    }
}

TEST_F(CountdownAndCooldownTest, APaidImpressionOf4500MicrosIsReportedAs0_0045) {
    AnalyticsStarted();
    // Scripted before BuildAndLoad, because the first interstitial is loaded during that run. A
    // micro is a millionth of the currency unit: 4500 / 1,000,000 = 0.0045.
    network().Script(kInterstitialUnit, HouseAdScript::Filled().Paying({4500, "USD"}));
    AdsController& ads = BuildAndLoad();
    ads.ShowInterstitialAd_Admob(0);
    Step(3);
    std::ifstream file(LocalAnalytics::FilePath());
    std::string line;
    std::vector<nlohmann::json> impressions;
    while (std::getline(file, line)) {
        // With exceptions turned off, a broken line gives a discarded value instead of throwing,
        // and is_object then passes over it.
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("name", "") == "ad_impression") impressions.push_back(event);
    }
    ASSERT_EQ(impressions.size(), 2u) << "the plain event, then the detailed one";
    EXPECT_TRUE(impressions[0]["params"].empty());
    const nlohmann::json& p = impressions[1]["params"];
    EXPECT_EQ(p["ad_platform"], "AdMob");
    EXPECT_EQ(p["ad_source"], "AdMob");
    EXPECT_EQ(p["ad_unit_name"], kInterstitialUnit);
    EXPECT_EQ(p["ad_format"], "Interstitial Ad");
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0045);
    EXPECT_EQ(p["currency"], "USD");
}

TEST_F(CountdownAndCooldownTest, PaidImpressionsWaitForTheAnalyticsWrapper) {
    LocalAnalytics::Get().SetAnalyticsCollectionEnabled(true);
    GameObject& wrapper = Make("Analytics");
    // The wrapper exists but its isInitialized isn't set, so the first report must be dropped. The
    // second comes after the wrapper is gone.
    wrapper.AddComponent<FirebaseAnalyticsHandler>();
    Build();
    manager().ReportPaid("Banner", "unit", {300, "USD"});
    GameObject::Destroy(&wrapper);
    // Gives the destruction a frame to take effect before the second report.
    Step();
    manager().ReportPaid("Banner", "unit", {300, "USD"});
    std::ifstream file(LocalAnalytics::FilePath());
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("ad_impression"), std::string::npos);
}

TEST_F(CountdownAndCooldownTest, ImpossiblePaidValuesAreDropped) {
    AnalyticsStarted();
    Build();
    // One fault each: a negative amount, a lower-case code, a code longer than three letters, and
    // no code at all.
    for (const AdValue& bad : {AdValue{-5, "USD"}, AdValue{100, "usd"}, AdValue{100, "DOLLARS"}, AdValue{100, ""}}) {
        // Clears earlier lines, so the message has to come from this case and not from the one
        // before.
        Log::ClearCapture();
        manager().ReportPaid("Banner", "unit", bad);
        EXPECT_TRUE(Logged("Paid impression of Banner dropped")) << bad.valueMicros << " " << bad.currencyCode;
    }
    std::ifstream file(LocalAnalytics::FilePath());
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The log line alone wouldn't prove the drop, so the file must also hold no impression.
    EXPECT_EQ(all.find("ad_impression"), std::string::npos);
}
}  // namespace
