/*
 * Runs the level completion sequence on simulated time and checks what it shows and pays at each
 * point: confetti at 3 s, the panel at 5 s, the cash at 7 s. Complete selects a level and starts
 * the coroutine on a starter object, and the tests then advance the clock past the step they look
 * at. Around that path they cover the pay buttons, the doubled reward, level unlocking, a starter
 * that goes away, and the separate fail panel.
 */
#include "MissionWorld.h"
#include "core/StoredKeys.h"
#include "frontend/ModeSelection.h"
#include "platform/ui/Button.h"
#include "player/StaticClass.h"
#include "ads/AdsController.h"
#include "services/FirebaseBoolManager_Kelvo.h"

namespace {

class CompletionSequenceTest : public MissionWorld {
  protected:
    void SetUp() override {
        MissionWorld::SetUp();
        std::vector<level> levels;
        // Rewards rise by 100 per level, so the amount paid tells which level it came from: index
        // 2 gives 300.
        for (int i = 0; i < 5; ++i) levels.push_back(MakeLevel(2, 0, 100 * (i + 1)));
        MakeMission(std::move(levels));
        Step();
    }

    // Sets both the selected index and mission_no, since the Step in SetUp has already started the
    // mission. The returned starter carries the coroutine, so a test can deactivate it midway.
    SequenceStarter& Complete(int levelIndex) {
        Level_KVR::seletedLevelIndex = StaticClass::mission_no = levelIndex;
        SequenceStarter& starter = MakeStarter();
        starter.StartRoutine(gm->CalltoComplete());
        return starter;
    }
};

TEST_F(CompletionSequenceTest, PanelAfterFiveSecondsAndCashAfterSeven) {
    Make("Flags").AddComponent<FirebaseBoolManager_Kelvo>();
    Make("Ads").AddComponent<AdsController>()._adsRemoved = true;  // a facade that shows nothing
    Complete(2);
    // The waits add up to 2.9, 3.1, 4.9, 5.1, 6.9 and 7.1 s, a tenth of a second on either side of
    // the marks at 3, 5 and 7 s.
    RunFor(2.9f);
    EXPECT_FALSE(shown(vfx->confettiParticle));
    RunFor(0.2f);
    EXPECT_TRUE(shown(vfx->confettiParticle));
    EXPECT_FLOAT_EQ(gm->totalRewardAmount, 300);
    EXPECT_FLOAT_EQ(sfx->bgSource->volume, 0.01f) << "the win fanfare ducks the music";
    RunFor(1.8f);
    EXPECT_FALSE(shown(gm->completePanel));
    RunFor(0.2f);
    EXPECT_TRUE(shown(gm->completePanel));
    EXPECT_FLOAT_EQ(sfx->bgSource->volume, 0.2f);
    EXPECT_FLOAT_EQ(coins(), 0);
    RunFor(1.8f);
    EXPECT_FLOAT_EQ(coins(), 0);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(coins(), 300);
    EXPECT_EQ(LogCount("Cooldown Started"), 1u) << "one paced interstitial";
}

TEST_F(CompletionSequenceTest, PanelButtonsAfterTheCreditPayNothingMore) {
    Complete(0);
    RunFor(7.2f);
    ASSERT_FLOAT_EQ(coins(), 100);
    // Calling the methods directly goes past the buttons, so the manager itself has to refuse the
    // second payment.
    gm->CollectReward();
    gm->plaCompanel();
    RunFor(5.0f);
    EXPECT_FLOAT_EQ(coins(), 100) << "one completion pays once";
    EXPECT_TRUE(shown(gm->completePanel));
    EXPECT_TRUE(Logged("Level reward already paid for this completion"));
}

// A player sees that the panel's pay buttons have paid: they stop taking presses
// once the cash is in, and the panel says what was added; the next completion
// offers them afresh.
TEST_F(CompletionSequenceTest, PayButtonsGreyOutOnceTheRewardIsPaid) {
    Engine::Get().BeginBuild();
    GameObject& panel = *gm->completePanel;
    Button& collect = Make("Collect", &panel).AddComponent<Button>();
    Button& claim = Make("Claim", &panel).AddComponent<Button>();
    gm->rewardButtons = {&collect, &claim};
    gm->totalReward_val = &Make("Total", &panel).AddComponent<Text>();
    Engine::Get().EndBuild();
    Complete(2);
    RunFor(5.2f);
    ASSERT_TRUE(shown(gm->completePanel));
    EXPECT_TRUE(collect.CanPress());
    EXPECT_TRUE(claim.CanPress());
    EXPECT_EQ(gm->totalReward_val->text, "");
    RunFor(2.0f);
    ASSERT_FLOAT_EQ(coins(), 300);
    EXPECT_FALSE(collect.Press());
    EXPECT_FALSE(claim.Press());
    EXPECT_EQ(gm->totalReward_val->text, "+300 added to your cash");

    // A second completion in the same mission must clear the paid state; at 5.2 s its panel is up
    // but its cash is not yet due.
    Complete(0);
    RunFor(5.2f);
    EXPECT_TRUE(collect.CanPress()) << "a new completion has its own reward to pay";
    EXPECT_EQ(gm->totalReward_val->text, "");
}

TEST_F(CompletionSequenceTest, CollectPressedBeforeTheCreditStillPaysOnce) {
    Complete(1);
    RunFor(5.5f);
    // The credit due at 7 s is still pending here, so the press and the credit must share one
    // payment of 200.
    gm->CollectReward();
    RunFor(5.0f);
    EXPECT_FLOAT_EQ(coins(), 200);
}

TEST_F(CompletionSequenceTest, StopsWhenItsStarterGoesAwayDuringTheFirstWait) {
    SequenceStarter& starter = Complete(0);
    // Two seconds falls inside the first wait of 3 s, so deactivating the starter ends the
    // coroutine before anything is shown.
    RunFor(2.0f);
    starter.gameObject().SetActive(false);
    RunFor(10.0f);
    EXPECT_FALSE(shown(vfx->confettiParticle));
    EXPECT_FALSE(shown(gm->completePanel));
    EXPECT_FLOAT_EQ(coins(), 0);
}

TEST_F(CompletionSequenceTest, StarterGoingAwayAfterTheFirstWaitChangesNothing) {
    SequenceStarter& starter = Complete(0);
    // Past the 3 s mark the rest no longer depends on the starter: 3.1 + 5 = 8.1 s covers both the
    // panel and the credit.
    RunFor(3.1f);
    starter.gameObject().SetActive(false);
    RunFor(5.0f);
    EXPECT_TRUE(shown(gm->completePanel));
    EXPECT_FLOAT_EQ(coins(), 100);
}

TEST_F(CompletionSequenceTest, DoubleRewardPaysTheRewardOnceMoreAfterTheCredit) {
    Complete(1);
    RunFor(5.5f);
    gm->DoubleRewardComPanel();
    EXPECT_FLOAT_EQ(coins(), 0) << "nothing to double before the reward is paid";
    RunFor(2.0f);
    ASSERT_FLOAT_EQ(coins(), 200);
    gm->DoubleRewardComPanel();
    EXPECT_FLOAT_EQ(coins(), 400) << "with no ad to show, the failure path grants it";
    gm->DoubleRewardComPanel();
    EXPECT_FLOAT_EQ(coins(), 400) << "once per completion";
    // All three presses count here, including the early one and the repeat that paid nothing, so
    // the tally is 600 while the coins stop at 400.
    EXPECT_FLOAT_EQ(StoredKeys::TotalCash.Get(), 3 * 200) << "every press adds to the stored tally";
}

TEST_F(CompletionSequenceTest, UnlocksTheNextLevelOnlyFromTheNewestInModeZero) {
    struct Case {
        const char* name;
        int mode;
        int completed;
        int unlockedBefore;
        int unlockedAfter;
    };
    // The stored value rises only in mode 0, when the completed index equals it, and not above 4:
    // completing 3 with 3 stored gives 4, completing 1 with 3 stored leaves 3.
    for (Case c :
         {Case{"newest level opens the next", 0, 3, 3, 4}, Case{"index 4 is the last to open", 0, 4, 4, 4},
          Case{"an older level changes nothing", 0, 1, 3, 3},
          Case{"another mode unlocks nothing", 1, 3, 3, 3}, Case{"first level", 0, 0, 0, 1}}) {
        ModeSelection::modeIndex = c.mode;
        StoredKeys::UnlockedLevels.Set(c.unlockedBefore);
        Complete(c.completed);
        RunFor(5.1f);
        EXPECT_EQ(StoredKeys::UnlockedLevels.Get(), c.unlockedAfter) << c.name;
        // Lets the credit at 7 s finish before the next case starts its own sequence.
        RunFor(3.0f);
    }
}

TEST_F(CompletionSequenceTest, NoSavedRecordLogsInsteadOfPaying) {
    SaveData::Instance.reset();
    Complete(0);
    RunFor(7.2f);
    EXPECT_TRUE(shown(gm->completePanel));
    EXPECT_TRUE(Logged("No saved game record: the level reward is not credited"));
}

TEST_F(CompletionSequenceTest, FailPanelTwoSecondsAfterTheFailure) {
    // Shown first so that the failure has something to hide.
    gm->startMissionPanel->SetActive(true);
    gm->CalltoFail();
    EXPECT_FALSE(shown(gm->startMissionPanel));
    EXPECT_TRUE(shown(vfx->FailNotificationPanel));
    EXPECT_EQ(sfx->soundEffectSource->playCount("level_failed"), 1u);
    RunFor(1.9f);
    EXPECT_FALSE(shown(gm->failPanel));
    RunFor(0.2f);
    EXPECT_TRUE(shown(gm->failPanel));
}

}  // namespace
