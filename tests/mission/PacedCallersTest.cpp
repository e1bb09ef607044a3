/*
 * Checks that the in-level buttons share one interstitial cooldown, by counting log lines instead
 * of adverts. The pacing component and the ads facade are both real, and a cooldown starts only
 * when both exist. The tests therefore destroy one or the other to see the buttons fall quiet.
 */
#include "MissionWorld.h"
#include "ads/AdsController.h"
#include "platform/Time.h"
#include "services/FirebaseBoolManager_Kelvo.h"

namespace {

// The in-level buttons that show a paced interstitial, against the real
// cooldown and a facade with ads switched off (it says so for every request).
class PacedCallersTest : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        std::vector<level> levels;
        levels.push_back(MakeLevel(2));
        MakeMission(std::move(levels));
        pacing = &Make("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
        ads = &Make("Ads").AddComponent<AdsController>();
        ads->_adsRemoved = true;
        ads->DebugMode = true;
        Step();
    }
    // Counts cooldown starts, not adverts seen: with ads removed the facade shows nothing, yet the
    // cooldown still starts.
    size_t shownSoFar() const { return LogCount("Cooldown Started"); }
    size_t askedOfTheFacade() const { return LogCount("Ads are removed: no interstitial"); }

    FirebaseBoolManager_Kelvo* pacing = nullptr;
    AdsController* ads = nullptr;
};

TEST_F(PacedCallersTest, PauseAndResumeShowOneInterstitialPerCooldown) {
    gm->Pausebtn();
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 1u);
    EXPECT_EQ(askedOfTheFacade(), 1u);

    gm->Pausebtn();
    RunFor(60);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 1u) << "a minute paused does not run the cooldown down";

    // The paused minute counted for nothing, so 29.8 s of play is just short of the cooldown and
    // the restart adds no start. Another 0.3 s makes 30.1 s, and the next pause and resume start
    // the second one.
    RunFor(29.8f);
    gm->Restartbtn();
    EXPECT_EQ(shownSoFar(), 1u);
    RunFor(0.3f);
    gm->Pausebtn();
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 2u);
    EXPECT_EQ(askedOfTheFacade(), 2u);
}

TEST_F(PacedCallersTest, WithoutTheCooldownManagerNothingIsAskedNorStarted) {
    GameObject::Destroy(&pacing->gameObject());
    Step();
    gm->Pausebtn();
    gm->Resumebtn();
    gm->Restartbtn();
    EXPECT_EQ(askedOfTheFacade(), 0u);
    EXPECT_EQ(shownSoFar(), 0u);
}

TEST_F(PacedCallersTest, WithoutTheFacadeNoCooldownStarts) {
    GameObject::Destroy(&ads->gameObject());
    Step();
    gm->Pausebtn();
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 0u);
    // Still ready, because a request that found no facade used up no cooldown.
    EXPECT_TRUE(pacing->CanShowAd());
}
}  // namespace
