#include "MissionWorld.h"
#include "platform/Time.h"
#include "services/FirebaseBoolManager_Kelvo.h"

namespace {

// The in-level buttons that show a paced interstitial, against the real cooldown.
class PacedCallersTest : public MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        std::vector<level> levels;
        levels.push_back(MakeLevel(2));
        MakeMission(std::move(levels));
        pacing = &Make("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
        Step();
    }
    size_t shownSoFar() const { return LogCount("Cooldown Started"); }
    size_t askedOfTheAdDoor() const { return LogCount("Interstitial skipped: no ad facade"); }

    FirebaseBoolManager_Kelvo* pacing = nullptr;
};

TEST_F(PacedCallersTest, PauseAndResumeShowOneInterstitialPerCooldown) {
    gm->Pausebtn();
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 1u);
    EXPECT_EQ(askedOfTheAdDoor(), 1u);

    gm->Pausebtn();
    RunFor(60);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 1u) << "a minute paused does not run the cooldown down";

    RunFor(29.8f);
    gm->Restartbtn();
    EXPECT_EQ(shownSoFar(), 1u);
    RunFor(0.3f);
    gm->Pausebtn();
    gm->Resumebtn();
    EXPECT_EQ(shownSoFar(), 2u);
    EXPECT_EQ(askedOfTheAdDoor(), 2u);
}

TEST_F(PacedCallersTest, WithoutTheCooldownManagerNoInterstitialIsAsked) {
    GameObject::Destroy(&pacing->gameObject());
    Step();
    gm->Pausebtn();
    gm->Resumebtn();
    gm->Restartbtn();
    EXPECT_EQ(askedOfTheAdDoor(), 0u);
}
}  // namespace
