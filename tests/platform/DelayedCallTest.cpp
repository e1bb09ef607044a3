/*
 * Checks Invoke, CancelInvoke and IsInvoking, the named delayed calls of a component. Calls wait
 * in game time and run during a frame, so run times are compared to within one frame. The tests
 * cover pauses, repeated names, cancelling, owners destroyed before the call is due and calls that
 * request themselves again.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/Time.h"

namespace {
// Notes the game time of every run of its delayed calls.
class Caller : public Component {
  public:
    std::vector<float> runs;
    void Request(float delay) {
        Invoke("Ring", delay, [this] { runs.push_back(Time::time()); });
    }
};

class DelayedCallTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        caller = &Make("Caller").AddComponent<Caller>();
    }
    Caller* caller = nullptr;
};

TEST_F(DelayedCallTest, RunsOnceAfterItsDelay) {
    caller->Request(2.0f);
    RunFor(1.9f);
    EXPECT_TRUE(caller->runs.empty());
    EXPECT_TRUE(caller->IsInvoking("Ring"));
    // Goes on to 4.9 s, so a call that repeated every 2 s would have run twice.
    RunFor(3.0f);
    ASSERT_EQ(caller->runs.size(), 1u);
    EXPECT_NEAR(caller->runs[0], 2.0f, kFrame);
    EXPECT_FALSE(caller->IsInvoking("Ring"));
}

TEST_F(DelayedCallTest, CountsGameTimeSoAPauseHoldsItBack) {
    caller->Request(1.0f);
    Time::SetTimeScale(0);
    RunFor(5.0f);
    EXPECT_TRUE(caller->runs.empty());
    Time::SetTimeScale(1);
    RunFor(1.1f);
    ASSERT_EQ(caller->runs.size(), 1u);
    // 5 s paused plus 1.1 s of play: real time went on while the call waited.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 6.1f, kFrame);
}

TEST_F(DelayedCallTest, SecondRequestSchedulesSecondRun) {
    caller->Request(2.0f);
    RunFor(1.0f);
    // The same name requested at 1 s neither replaces nor delays the first request, so the runs
    // come at 2 s and 3 s.
    caller->Request(2.0f);
    RunFor(3.0f);
    ASSERT_EQ(caller->runs.size(), 2u);
    EXPECT_NEAR(caller->runs[0], 2.0f, kFrame);
    EXPECT_NEAR(caller->runs[1], 3.0f, kFrame);
}

TEST_F(DelayedCallTest, CancelDropsEveryPendingRunOfThatName) {
    caller->Request(1.0f);
    caller->Request(1.5f);
    // The -1 marks this call, so the final list shows that only the other name survived the
    // cancel.
    caller->Invoke("Other", 1.0f, [this] { caller->runs.push_back(-1); });
    caller->CancelInvoke("Ring");
    EXPECT_FALSE(caller->IsInvoking("Ring"));
    EXPECT_TRUE(caller->IsInvoking("Other"));
    RunFor(2.0f);
    EXPECT_EQ(caller->runs, std::vector<float>{-1});
}

TEST_F(DelayedCallTest, DestroyedOwnerGetsNoRun) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        // The exchange hands over the victim once; in the other frames Destroy is given null.
        void Update() override { GameObject::Destroy(std::exchange(victim, nullptr)); }
    };
    int runs = 0;
    auto& killer = Make("Killer").AddComponent<Killer>();
    auto& doomed = Make("Doomed").AddComponent<Caller>();
    doomed.Invoke("Ring", 0.5f, [&runs] { ++runs; });
    caller->Invoke("Ring", 0.5f, [&runs] { ++runs; });
    // Destroys only the component, long before its call is due, while the doomed caller below
    // loses its whole object at the last moment.
    GameObject::Destroy(caller);
    Step(29);
    ASSERT_LT(Time::time(), 0.5f);
    // Destroyed in the very frame the call falls due, before the delayed-call pass.
    killer.victim = &doomed.gameObject();
    RunFor(1.0f);
    EXPECT_EQ(runs, 0);
}

TEST_F(DelayedCallTest, CallMayRequestItselfAgain) {
    int runs = 0;
    // Captures itself by reference, so this variable must outlive the last run.
    std::function<void()> again = [&] {
        if (++runs < 3) caller->Invoke("Again", 0, again);
    };
    caller->Invoke("Again", 0, again);
    Step();
    // A zero-delay request made inside a run waits for a later frame; otherwise this one step
    // would have made all three runs.
    EXPECT_EQ(runs, 1);
    Step(5);
    EXPECT_EQ(runs, 3);
}
}  // namespace
