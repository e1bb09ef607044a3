/*
 * Follows the ads start-up from the first frame to the running network: the cookie question and
 * the consent form that hold it back, the device check that can stop it, the staggered first
 * loads, and the connectivity check that repeats afterwards. Most tests adjust the controller and
 * manager in the callback given to Build, because start-up reads those settings. Tests that loop
 * over cases mostly rebuild the fixture by hand for each one, so the network counters, stored keys
 * and device overrides start afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AdsFixture.h"
#include "core/StoredKeys.h"
#include "platform/Device.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/view/HudLayout.h"

namespace {
class StartUpTest : public AdsFixture {
  protected:
    // The seconds after start at which each full-screen unit was first asked for.
    std::vector<std::string> FullScreenUnitsAsked() {
        // Unit ids come back in request order, with banner and app-open requests left out, so a
        // test can compare both which units were asked for and in what sequence.
        std::vector<std::string> units;
        for (const auto& r : network().requests())
            if (r.format != AdFormat::Banner && r.format != AdFormat::AppOpen) units.push_back(r.unitId);
        return units;
    }
};

TEST_F(StartUpTest, TheNetworkStartsOnceAndTheUnitsLoadStaggered) {
    Build([](AdsController&, AdmobManager& m) { m._UseMediation = true; });
    // The checks follow a running clock: nothing at 0.1 s, the interstitial by 0.4 s, still only
    // that at 3.9 s, the rewarded unit by 4.4 s and the rewarded interstitial by 11.4 s.
    RunFor(0.1f);
    EXPECT_EQ(network().initializeCalls(), 1);
    EXPECT_TRUE(FullScreenUnitsAsked().empty()) << "no full-screen load before the network has started";
    RunFor(0.3f);
    EXPECT_TRUE(Logged("Adapter: HouseAds is initialized."));
    EXPECT_EQ(FullScreenUnitsAsked(), std::vector<std::string>{kInterstitialUnit});
    RunFor(3.5f);
    EXPECT_EQ(FullScreenUnitsAsked().size(), 1u) << "the rewarded unit waits 4 s";
    RunFor(0.5f);
    EXPECT_EQ(FullScreenUnitsAsked(), (std::vector<std::string>{kInterstitialUnit, kRewardedUnit}));
    RunFor(7);
    EXPECT_EQ(FullScreenUnitsAsked(),
              (std::vector<std::string>{kInterstitialUnit, kRewardedUnit, kRewardedInterstitialUnit}));
    // Calling the start-up again by hand must not initialize the network a second time, so the
    // count stays at 1.
    manager().Initiliazation();
    RunFor(1);
    EXPECT_EQ(network().initializeCalls(), 1) << "a second start-up pass starts nothing";
    // The configuration is optional, so its presence is asserted before the lines below
    // dereference it.
    ASSERT_TRUE(network().requestConfiguration());
    EXPECT_FALSE(network().requestConfiguration()->childDirected);
    EXPECT_FALSE(network().requestConfiguration()->underAgeOfConsent);
    EXPECT_FALSE(network().requestConfiguration()->publisherFirstPartyId);
}

TEST_F(StartUpTest, TestModeUsesTheTestUnitsAndLeavesTheRequestConfigurationUnset) {
    BuildAndLoad([](AdsController& a, AdmobManager& m) {
        // The controller and the manager each have their own test flag, and this test sets both.
        a.TestMode = true;
        m._TestMode = true;
    });
    EXPECT_EQ(manager().InterstitialAdId, std::vector<std::string>{"house-test/interstitial"});
    // The round brackets matter: they build three copies of the same id, one for each banner slot.
    EXPECT_EQ(manager()._BannerAdId, std::vector<std::string>(3, "house-test/banner"));
    EXPECT_FALSE(network().requestConfiguration());
}

TEST_F(StartUpTest, ALowSpecStartNeverStartsTheNetwork) {
    struct Case {
        const char* name;
        int memory, graphics;
        bool offline, checkInternet;
        bool lowSpec;
    };
    // A size of -1 means unknown and must not count as small. Being offline makes a device
    // low-spec only when the connection is checked, which is the sole difference between the last
    // two rows.
    const Case cases[] = {
        {"unknown sizes are not low-end", -1, -1, false, false, false},
        {"ample device", 4096, 2048, false, false, false},
        {"little memory", 700, 2048, false, false, true},
        {"little graphics memory", 4096, 256, false, false, true},
        {"offline, connection not checked", 4096, 2048, true, false, false},
        {"offline counts as low-end when checked", 4096, 2048, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The overrides go in after SetUp and before the build, so they are in force when start-up
        // judges the device.
        Device::SetSystemMemoryOverride(c.memory);
        Device::SetGraphicsMemoryOverride(c.graphics);
        Device::SetNetworkReachable(!c.offline);
        BuildAndLoad([&](AdsController&, AdmobManager& m) {
            m.StopShowingAdsOnLowEndDevices = true;
            m.CheckInternetConnectivity = c.checkInternet;
        });
        EXPECT_EQ(manager().lowDeviceSpecs(), c.lowSpec);
        EXPECT_EQ(network().initializeCalls(), c.lowSpec ? 0 : 1);
        if (c.lowSpec) {
            EXPECT_TRUE(network().requests().empty());
        }
        if (c.offline && c.checkInternet) {
            // Getting the connection back doesn't undo the decision: the device was judged at
            // start-up, and 20 s online changes nothing.
            Device::SetNetworkReachable(true);
            RunFor(20);
            EXPECT_EQ(network().initializeCalls(), 0) << "the network stays unstarted for the run";
        }
    }
}

TEST_F(StartUpTest, RequestsCarryNpaAndForTheUnitedStatesRdp) {
    struct Case {
        const char* country;
        bool consentObtained;
        std::map<std::string, std::string> extras;
    };
    // npa is "1" without consent and "0" with it. rdp carries the same value but is added only for
    // the United States, and the lower-case row shows that the country is compared without regard
    // to case.
    const Case cases[] = {
        {"", false, {{"npa", "1"}}},
        {"FR", true, {{"npa", "0"}}},
        {"US", false, {{"npa", "1"}, {"rdp", "1"}}},
        {"us", true, {{"npa", "0"}, {"rdp", "0"}}},
    };
    // One build serves all the rows, because CreateAdRequest reads the consent and the country
    // each time it is called.
    Build();
    LocalConsentService::Get().SetRegion(DebugGeography::EEA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Withdraws the consent given by an earlier row; otherwise the "US" row would inherit the
        // answer from "FR".
        LocalConsentService::Get().Reset();
        if (c.consentObtained) {
            LocalConsentService::Get().Update({}, nullptr);
            LocalConsentService::Get().LoadAndShowConsentFormIfRequired(nullptr);
            // The form needs some frames to appear before its button can be pressed.
            Step(2);
            ASSERT_TRUE(Press("ConsentForms/ConsentForm/Card/Consent"));
        }
        manager().userCountryCode = c.country;
        // The whole map is compared, so an rdp entry for another country would fail too.
        EXPECT_EQ(manager().CreateAdRequest().extras, c.extras);
    }
}

TEST_F(StartUpTest, TheCookieQuestionPausesUntilAnsweredAndIsAskedAgainAfterADecline) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool asked;
    };
    // nullopt leaves the key unset. A stored 0 is treated like no answer and asks again; only a
    // stored 1 skips the question.
    const Case cases[] = {{"first start", std::nullopt, true},
                          {"declined before", 0, true},
                          {"accepted before", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Written before Build, since start-up reads the key to decide whether to ask.
        if (c.stored) StoredKeys::gad_has_consent_for_cookies.Set(*c.stored);
        Build([](AdsController&, AdmobManager& m) { m._AskCookieConsent = true; });
        RunFor(1);
        EXPECT_EQ(IsActive("AdsController/CookieConsent"), c.asked);
        // The game is paused by a time scale of 0 while the question is open, yet RunFor still
        // moves the start-up along.
        EXPECT_EQ(Time::timeScale(), c.asked ? 0 : 1);
        EXPECT_EQ(network().initializeCalls(), c.asked ? 0 : 1) << "the network waits for the answer";
        // A repeated start-up pass must not attach the handlers again, or one press would be
        // answered twice.
        manager().Initiliazation();
        EXPECT_EQ(AdsController::Instance->_CookieConsent.noButton->onClick.listenerCount(), 1u)
            << "the answer handlers are attached once per run";
        // With the earlier acceptance there is no panel to press, so the rest applies only to the
        // rows that ask.
        if (!c.asked) continue;
        ASSERT_TRUE(Press("AdsController/CookieConsent/Card/No"));
        RunFor(1);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_FALSE(IsActive("AdsController/CookieConsent"));
        // The decline is both stored for the next start and passed to the network as a preference,
        // and it still lets the network start.
        EXPECT_EQ(StoredKeys::gad_has_consent_for_cookies.Get(), 0);
        EXPECT_EQ(network().applicationPreference(AdmobManager::ConsentKey), 0);
        EXPECT_TRUE(Logged("Consent for cookies: DECLINED"));
        EXPECT_EQ(network().initializeCalls(), 1);
    }
}

TEST_F(StartUpTest, AMissingCookiePanelSkipsTheQuestionWithoutPausing) {
    Build([](AdsController& a, AdmobManager& m) {
        m._AskCookieConsent = true;
        // Drops the panel reference before start-up. Pausing for a question nobody can answer
        // would freeze the game, so the question is skipped and no answer is stored.
        a._CookieConsent.consentPanel.reset();
    });
    RunFor(1);
    EXPECT_TRUE(Logged("No cookie consent panel: the cookie question is skipped"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(StoredKeys::gad_has_consent_for_cookies.Exists());
    EXPECT_EQ(network().initializeCalls(), 1);
}

// Either answer settles the form: the network starts, and the next start on
// the same data folder goes straight to the network without asking again.
TEST_F(StartUpTest, EitherConsentAnswerStartsTheNetworkAndIsNotAskedAtTheNextStart) {
    for (const char* answer : {"Consent", "DoNotConsent"}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        LocalConsentService::Get().SetRegion(DebugGeography::EEA);
        Build();
        RunFor(1);
        ASSERT_TRUE(IsActive("ConsentForms/ConsentForm"));
        // While the form is open the network must not start; either answer releases it.
        EXPECT_EQ(network().initializeCalls(), 0);
        ASSERT_TRUE(Press(std::string("ConsentForms/ConsentForm/Card/") + answer));
        RunFor(1);
        EXPECT_EQ(network().initializeCalls(), 1);
        EXPECT_TRUE(Logged("Consent obtained. Initializing ads..."));

        // Only the engine is reset, not the fixture, so the stored answer survives as it would
        // between two runs of the game.
        Engine::Reset();  // the next start
        Log::ClearCapture();
        // The region is set again so that a form would be due if the earlier answer had been
        // forgotten.
        LocalConsentService::Get().SetRegion(DebugGeography::EEA);
        Build();
        RunFor(1);
        EXPECT_FALSE(FormShown()) << "asked again at the next start";
        // The log was cleared after the reset, so this covers the second start alone.
        EXPECT_FALSE(Logged("Gathering consent."));
        EXPECT_EQ(network().initializeCalls(), 1);
    }
}

TEST_F(StartUpTest, AnOfflineConsentUpdateStillStartsTheNetworkWithoutPersonalisedAds) {
    LocalConsentService::Get().SetRegion(DebugGeography::EEA);
    // Cut before Build, so the very first consent update fails. Start-up has to go on regardless,
    // and without consent the requests carry npa "1".
    Device::SetNetworkReachable(false);
    Build();
    RunFor(1);
    EXPECT_TRUE(Logged("Consent information update failed: The device is offline"));
    EXPECT_EQ(network().initializeCalls(), 1);
    EXPECT_EQ(manager().CreateAdRequest().extras.at("npa"), "1");
}

TEST_F(StartUpTest, NegativeAndUnconfiguredUnitIndexesAreRefused) {
    AdsController& ads = BuildAndLoad();
    const size_t before = network().requests().size();
    int actions = 0;
    // Only index 0 is configured for the full-screen units, so these are one below the range, one
    // just past it and one far outside.
    for (int index : {-1, 1, 99}) {
        ads.ShowRewardedAd_Admob(index, [&] { ++actions; }, [&] { ++actions; });
        ads.ShowInterstitialAd_Admob(index);
        // There are three banner slots, so positive indexes are moved up by two to fall outside as
        // well: 1 becomes 3 and 99 becomes 101, while -1 stays as it is.
        ads.ShowBannerAd_Admob(index < 0 ? index : index + 2);
        manager().RequestAndLoadRewardedAd(index);
        manager().LoadAppOpenAd(index);
        manager().ShowAppOpenAdIfAvailable(index);
    }
    Step(2);
    // Both actions feed one counter, so zero means that not even the failure action ran for a bad
    // index.
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(network().requests().size(), before);
    EXPECT_FALSE(AdShowing());
}

TEST_F(StartUpTest, TheConnectivityCheckRepeatsAtItsIntervalOrEveryFiveMinutes) {
    struct Case {
        float minutes;
        float every;
    };
    // Zero, negative and NaN intervals all fall back to five minutes, so a bad setting can't make
    // the check run every frame or stop it altogether.
    for (const Case& c : {Case{1, 60}, Case{0, 300}, Case{-2, 300}, Case{std::nanf(""), 300}}) {
        SCOPED_TRACE(c.minutes);
        TearDown();
        SetUp();
        Build([&](AdsController& a, AdmobManager&) {
            a.InternetCheck.repeatCheck = true;
            a.InternetCheck.intervalMinutes = c.minutes;
        });
        Step();
        // The start-up check has already logged its line, so the later comparison uses this count
        // instead of zero.
        const size_t atStart = LogCount("Internet connected");
        Device::SetNetworkReachable(false);
        // Stops one second short of the interval, at 59 s for the one-minute row; the further 1.1
        // s then crosses it, and the panel must appear only in that step.
        RunFor(c.every - 1);
        EXPECT_FALSE(IsActive("AdsController/NoInternet"));
        RunFor(1.1f);
        EXPECT_TRUE(IsActive("AdsController/NoInternet"));
        EXPECT_EQ(LogCount("No internet!"), 1u);
        // No further "connected" line means that no check ran between the start and the one that
        // found the network gone.
        EXPECT_EQ(LogCount("Internet connected"), atStart);
    }
}

// The panel lies over every screen: the player can put it away and play on
// offline; the next check still tells again while the network is gone.
TEST_F(StartUpTest, TheNoInternetPanelCanBePutAwayUntilTheNextCheck) {
    Build([](AdsController& a, AdmobManager&) {
        a.InternetCheck.repeatCheck = true;
        a.InternetCheck.intervalMinutes = 1;
    });
    Step();
    Device::SetNetworkReachable(false);
    // The first repeated check falls at 60 s, so the panel is up half a second later.
    RunFor(60.5f);
    ASSERT_TRUE(IsActive("AdsController/NoInternet"));
    const HudLayout layout = HudLayout::Collect({800, 600});
    const auto ok = std::find_if(layout.elements.begin(), layout.elements.end(), [](const HudElement& e) {
        return e.kind == HudElement::Kind::Button && e.object->name == "OK";
    });
    // Asserted before the iterator is dereferenced below, as the end iterator points to no
    // element.
    ASSERT_NE(ok, layout.elements.end()) << "nothing on the panel to press";
    // HitAt returns the element that takes a tap at the button's centre. Comparing addresses shows
    // that it is this very button and not something lying over it.
    EXPECT_EQ(layout.HitAt({ok->rect.x + ok->rect.w / 2, ok->rect.y + ok->rect.h / 2}), &*ok) << "a tap misses it";
    ASSERT_TRUE(Press("AdsController/NoInternet/Card/OK"));
    EXPECT_FALSE(IsActive("AdsController/NoInternet"));
    // Now at about 119.5 s, just short of the second check at 120 s; the next 1.1 s passes it.
    // Closing the panel therefore neither stops the checks nor restarts their interval.
    RunFor(59);
    EXPECT_FALSE(IsActive("AdsController/NoInternet"));
    RunFor(1.1f);
    EXPECT_TRUE(IsActive("AdsController/NoInternet"));
}
}  // namespace
