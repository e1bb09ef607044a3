/*
 * Checks the cooldown between interstitials: where its length comes from, how it counts down, how
 * it is stored and how it gates the ads. A local server supplies the remote length, the manager
 * reads it and keeps the remainder in the stored settings, and the pacing function asks the
 * manager before it shows anything. Only one manager can live at a time, so tests that build
 * several in turn destroy the old one first, except where a second one is the subject.
 */
#include "ConfigServerWorld.h"
#include "ads/AdsController.h"
#include "core/GameStatics.h"
#include "core/StoredKeys.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "services/FirebaseBoolManager_Kelvo.h"
#include "services/PacedInterstitial.h"

namespace {
using namespace std::chrono_literals;

class InterstitialCooldownTest : public ConfigServerWorld {
protected:
    // The build bracket lets timerText be set before the manager comes to life, as a scene would
    // do it.
    FirebaseBoolManager_Kelvo& MakeManager() {
        Engine::Get().BeginBuild();
        GameObject& object = Make("Flags");
        auto& manager = object.AddComponent<FirebaseBoolManager_Kelvo>();
        manager.timerText = &Make("TimerText").AddComponent<Text>();
        Engine::Get().EndBuild();
        return manager;
    }
    // Steps until the manager has read one more fetched answer.
    bool WaitForFetch() {
        // The count is taken first so that lines logged by earlier managers do not satisfy the
        // wait. Call it before the awaited answer has been read, or it waits for another one.
        const size_t read = LogCount("Interstitial_Timer = ");
        return StepUntil([&] { return LogCount("Interstitial_Timer = ") > read; });
    }
    std::string Timer(FirebaseBoolManager_Kelvo& manager) { return manager.timerText->text; }

};

TEST_F(InterstitialCooldownTest, TheRemoteCooldownTakesEffectOnlyWhenItIsAPositiveNumber) {
    struct Case {
        std::string body;
        float cooldown;
    };
    // 30 is the built-in cooldown. It stands in for text that is not a finite number, for negative
    // and zero values, for a missing key and for a number with trailing letters.
    const Case cases[] = {
        {R"({"Interstitial_Timer": 13})", 13},    {R"({"Interstitial_Timer": 45})", 45},
        {R"({"Interstitial_Timer": "nan"})", 30}, {R"({"Interstitial_Timer": "inf"})", 30},
        {R"({"Interstitial_Timer": "-5"})", 30},  {R"({"Interstitial_Timer": 0})", 30},
        {R"({"Other": 1})", 30},                  {R"({"Interstitial_Timer": "12s"})", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Serve(200, c.body);
        FirebaseBoolManager_Kelvo& manager = MakeManager();
        ASSERT_TRUE(WaitForFetch());
        EXPECT_FLOAT_EQ(manager.GetCooldownSeconds(), c.cooldown);
        manager.StartCooldown();
        Step();
        EXPECT_FALSE(manager.CanShowAd());
        // The label rounds up: one step into a 13 s cooldown slightly less than 13 remains, and it
        // still reads 13s.
        EXPECT_EQ(Timer(manager), std::to_string(static_cast<int>(c.cooldown)) + "s");
        // For 13 s this stops at about 12.5 s, and the next 0.6 s carries it past the end.
        RunFor(c.cooldown - 0.5f);
        EXPECT_FALSE(manager.CanShowAd());
        RunFor(0.6f);
        EXPECT_TRUE(manager.CanShowAd());
        EXPECT_EQ(Timer(manager), "Ready");
        // Without this the next case's manager would find a living one and destroy itself.
        GameObject::Destroy(&manager.gameObject());
        Step();
    }
}

TEST_F(InterstitialCooldownTest, AStoredRemainderIsHonouredAtStartAndStandsStillWhilePaused) {
    StoredKeys::Interstitial_RemainingTime.Set(12.5f);
    FirebaseBoolManager_Kelvo& manager = MakeManager();
    Step();
    EXPECT_EQ(Timer(manager), "13s");
    EXPECT_FALSE(manager.CanShowAd());
    RunFor(6);
    Time::SetTimeScale(0);
    // The 60 s pass at time scale 0, so the remainder stays at 12.5 - 6 = 6.5 s.
    RunFor(60);
    EXPECT_NEAR(manager.GetRemainingTime(), 6.5f, 0.05f) << "the cooldown ran during a pause";
    EXPECT_FALSE(manager.CanShowAd());
    Time::SetTimeScale(1);
    RunFor(6.6f);
    EXPECT_TRUE(manager.CanShowAd());
    EXPECT_FLOAT_EQ(StoredKeys::Interstitial_RemainingTime.Get(), 0);
}

TEST_F(InterstitialCooldownTest, TheCooldownSurvivesARestart) {
    {
        FirebaseBoolManager_Kelvo& manager = MakeManager();
        Step();
        manager.StartCooldown();
        RunFor(10);
        Engine::Get().RequestQuit();  // quitting writes the stored settings
    }
    // Engine, statics and loaded settings are all dropped, so the new manager can only learn the
    // remainder from what quitting wrote: 30 - 10 = 20 s.
    Engine::Reset();
    ResetGameStatics();
    SettingsStore::Unload();
    FirebaseBoolManager_Kelvo& restarted = MakeManager();
    Step();
    EXPECT_NEAR(restarted.GetRemainingTime(), 20, 0.1f);
    EXPECT_EQ(Timer(restarted), "20s");
    RunFor(19.8f);
    EXPECT_FALSE(restarted.CanShowAd());
    RunFor(0.3f);
    EXPECT_TRUE(restarted.CanShowAd());
}

TEST_F(InterstitialCooldownTest, ADamagedStoredRemainderDoesNotBlockInterstitialsForEver) {
    // Neither NaN nor infinity would ever count down to zero, so such a remainder has to be
    // treated as no cooldown at all.
    for (float stored : {std::nanf(""), HUGE_VALF, -4.0f}) {
        SCOPED_TRACE(stored);
        StoredKeys::Interstitial_RemainingTime.Set(stored);
        FirebaseBoolManager_Kelvo& manager = MakeManager();
        Step();
        EXPECT_TRUE(manager.CanShowAd());
        EXPECT_EQ(Timer(manager), "Ready");
        GameObject::Destroy(&manager.gameObject());
        Step();
    }
}

TEST_F(InterstitialCooldownTest, FailedFetchesRetryInTheirRhythmAndNeverFasterThanOncePerSecond) {
    Serve(500, "{}");
    struct Case {
        float retryDelay;
        int attempts;
        int minimum, maximum;  // requests in 31 s of play
    };
    // 10 s, 3 attempts: at 0, 10, 20, then at once with a new check (about 20), 30.
    for (Case c : {Case{10, 3, 4, 5}, Case{0, 0, 20, 32}, Case{-3, 1, 20, 32}}) {
        SCOPED_TRACE(c.retryDelay);
        int before = local.requests();
        Engine::Get().BeginBuild();
        auto& manager = Make("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
        manager.RetryDelay = c.retryDelay;
        manager.MaxRetryAttempts = c.attempts;
        Engine::Get().EndBuild();
        auto started = std::chrono::steady_clock::now();
        // Compares absolute game time, so each case needs the engine reset at the end of the loop.
        // The 20 s of real time stop a stuck run, and the short sleep gives the server time to
        // answer while game time races ahead.
        while (Time::time() < 31 && std::chrono::steady_clock::now() - started < 20s) {
            Step();
            std::this_thread::sleep_for(100us);
        }
        int sent = local.requests() - before;
        EXPECT_GE(sent, c.minimum);
        EXPECT_LE(sent, c.maximum);
        GameObject::Destroy(&manager.gameObject());
        Engine::Reset();
        ResetGameStatics();
    }
}

TEST_F(InterstitialCooldownTest, FlagsReadAsFetchedAndUnknownOnesAreFalseWithAWarning) {
    EXPECT_FALSE(FirebaseBoolManager_Kelvo::PrivacyPolicy_Quarnel()) << "no manager";
    Serve(200, R"({"PrivacyPolicy_Quarnel": true})");
    FirebaseBoolManager_Kelvo& manager = MakeManager();
    EXPECT_FALSE(manager.GetBool("PrivacyPolicy_Quarnel")) << "before the first fetch";
    ASSERT_TRUE(WaitForFetch());
    EXPECT_TRUE(FirebaseBoolManager_Kelvo::PrivacyPolicy_Quarnel());
    EXPECT_FALSE(manager.GetBool("Unknown"));
    EXPECT_TRUE(Logged("Key not found: Unknown, returning FALSE."));
}

TEST_F(InterstitialCooldownTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsTimer) {
    FirebaseBoolManager_Kelvo& first = MakeManager();
    Step();
    first.StartCooldown();
    RunFor(5);
    // The second manager is made 5 s into the first one's cooldown, so a timer that was restarted
    // would show 30 and not 25.
    Ref<GameObject> second(MakeManager().gameObject());
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(FirebaseBoolManager_Kelvo::Instance.get(), &first);
    EXPECT_NEAR(first.GetRemainingTime(), 25, 0.1f);
}

TEST_F(InterstitialCooldownTest, ThePacingDoorShowsOneInterstitialPerCooldown) {
    // With no address nothing is fetched, so the built-in 30 s apply: a call at 29.5 s is refused
    // and one at 30.1 s is let through.
    LaunchOptions::Current().configUrl.reset();
    FirebaseBoolManager_Kelvo& manager = MakeManager();
    Make("Ads").AddComponent<AdsController>()._adsRemoved = true;  // a facade that shows nothing
    Step();
    ShowPacedInterstitial();
    ShowPacedInterstitial();
    // The facade shows nothing, so the log line that starts a cooldown serves as the count of
    // interstitials let through.
    EXPECT_EQ(LogCount("Cooldown Started"), 1u);
    RunFor(29.5f);
    ShowPacedInterstitial();
    EXPECT_EQ(LogCount("Cooldown Started"), 1u);
    RunFor(0.6f);
    ShowPacedInterstitial();
    EXPECT_EQ(LogCount("Cooldown Started"), 2u);
    EXPECT_FALSE(manager.CanShowAd());
}
}  // namespace
