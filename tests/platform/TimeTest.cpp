/*
 * Runs frames of chosen lengths and checks how game time, real time and fixed steps move against
 * each other. Components placed in the scene note when their waits end or what they see during a
 * fixed step, and the tests compare those notes with the Time values. The cases cover scaled and
 * paused time, stalls, unusable frame times and waits, and rounding over a long run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "GameTest.h"
#include "platform/Time.h"

namespace {
// Notes the real time at which a game-time wait and a real-time wait of one
// second end, and counts fixed steps.
class Clocks : public Component {
  public:
    // Empty until the wait ends, so a wait that never finishes can be told from one that ended at
    // 0 s.
    std::optional<float> gameWaitEnded, realWaitEnded;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    Routine GameWait() {
        co_await Wait(1.0f);
        gameWaitEnded = Time::realtimeSinceStartup();
    }
    Routine RealWait() {
        co_await WaitReal(1.0f);
        realWaitEnded = Time::realtimeSinceStartup();
    }
};

// A game second lasts 1 / scale real seconds, which gives the expected end of the game wait; at
// scale 0 it never ends, hence nullopt. Fixed steps follow game time: 3 s at 1.5 is 4.5 game
// seconds, or 225 steps of 0.02 s.
struct ScaleCase {
    float scale;
    std::optional<float> gameWaitEndsAtReal;
    int fixedStepsIn3Seconds;
};

class TimeScaleTest : public GameTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, GameTimeFollowsTheScaleRealTimeDoesNot) {
    const ScaleCase& c = GetParam();
    auto& clocks = Make("Clocks").AddComponent<Clocks>();
    // Set before the routines start, so the whole game wait runs at this scale and the noted real
    // times can be compared with the table directly.
    Time::SetTimeScale(c.scale);
    clocks.StartRoutine(clocks.GameWait());
    clocks.StartRoutine(clocks.RealWait());

    RunFor(3.0f);

    EXPECT_NEAR(Time::time(), 3.0f * c.scale, 0.02f);
    EXPECT_NEAR(Time::deltaTime(), kFrame * c.scale, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6f);
    ASSERT_TRUE(clocks.realWaitEnded.has_value());
    // A wait can only end on a frame, so it may be up to one frame late; the small extra covers
    // float rounding.
    EXPECT_NEAR(*clocks.realWaitEnded, 1.0f, kFrame + 1e-4f);
    // Both sides must agree on whether the wait ended at all, or reading the value below would
    // touch an empty optional.
    ASSERT_EQ(clocks.gameWaitEnded.has_value(), c.gameWaitEndsAtReal.has_value());
    if (c.gameWaitEndsAtReal) {
        EXPECT_NEAR(*clocks.gameWaitEnded, *c.gameWaitEndsAtReal, kFrame + 1e-4f);
    }
    EXPECT_NEAR(clocks.fixedSteps, c.fixedStepsIn3Seconds, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{0.0f, std::nullopt, 0}, ScaleCase{1.0f, 1.0f, 150},
                                           ScaleCase{1.5f, 1.0f / 1.5f, 225}));

class FrameTimeTest : public GameTest {};

TEST_F(FrameTimeTest, PausedGameResumesWhereItStopped) {
    auto& clocks = Make("Clocks").AddComponent<Clocks>();
    clocks.StartRoutine(clocks.GameWait());
    RunFor(0.5f);
    Time::SetTimeScale(0);
    RunFor(5.0f);
    EXPECT_FALSE(clocks.gameWaitEnded);
    Time::SetTimeScale(1);
    RunFor(0.6f);
    ASSERT_TRUE(clocks.gameWaitEnded);
    // 0.5 s before the pause, 5 s paused and the remaining 0.5 s of the wait make 6 s of real
    // time.
    EXPECT_NEAR(*clocks.gameWaitEnded, 6.0f, kFrame + 1e-4f);
}

TEST_F(FrameTimeTest, StallIsCappedAtAThirdOfASecondOfGameTime) {
    auto& clocks = Make("Clocks").AddComponent<Clocks>();
    Engine::Get().Step(5.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(Time::time(), 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-5f);
    // A third of a second holds 16 whole steps of 0.02 s (16.67), so the stall does not set off
    // the 250 steps that 5 s would need.
    EXPECT_EQ(clocks.fixedSteps, 16);

    Time::SetTimeScale(1.5f);
    Engine::Get().Step(5.0f);
    // The cap applies before the scale: 1/3 s times 1.5 is 0.5 s. Capping afterwards would give
    // 1/3 s again.
    EXPECT_NEAR(Time::deltaTime(), 0.5f, 1e-5f);
}

TEST_F(FrameTimeTest, FixedStepSeesTheFixedDeltaTime) {
    struct Probe : Component {
        float seen = -1;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    auto& probe = Make().AddComponent<Probe>();
    // Three frames last about 0.05 s, longer than one fixed step, so the probe is sure to have
    // run.
    Step(3);
    EXPECT_FLOAT_EQ(probe.seen, Time::kFixedDeltaTime);
    EXPECT_NEAR(Time::deltaTime(), kFrame, 1e-5f);
}

TEST_F(FrameTimeTest, BadFrameTimesAndScalesFallBackSafely) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {-1.0f, nan, inf}) {
        SCOPED_TRACE(bad);
        Engine::Get().Step(bad);
        // Ticks are compared exactly: a bad frame must add nothing to either clock, as one NaN in
        // a running sum would spoil every later time.
        EXPECT_EQ(Time::gameTicks(), 0);
        EXPECT_EQ(Time::realTicks(), 0);
    }
    Time::SetTimeScale(nan);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Logged("Time scale is not a number"));
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(1e6f);
    EXPECT_EQ(Time::timeScale(), 100.0f);

    Engine::Get().RunFor(1.0f, 0.0f);
    EXPECT_TRUE(Logged("RunFor needs a frame time above 0"));
}

TEST_F(FrameTimeTest, StrangeWaitLengthsNeitherHangNorOverflow) {
    struct Strange : Component {
        std::vector<std::string> ended;
        Routine Run(float seconds, std::string name) {
            co_await Wait(seconds);
            ended.push_back(name);
        }
    };
    auto& s = Make().AddComponent<Strange>();
    // NaN and negative lengths end by the next frame, while an infinite wait stays pending without
    // holding up the others. The order of the results is checked too: routines first, in the order
    // they were started, then the delayed call.
    s.StartRoutine(s.Run(std::numeric_limits<float>::quiet_NaN(), "nan"));
    s.StartRoutine(s.Run(-5.0f, "negative"));
    s.StartRoutine(s.Run(std::numeric_limits<float>::infinity(), "forever"));
    s.Invoke("Late", std::numeric_limits<float>::quiet_NaN(), [&s] { s.ended.push_back("delayed nan"); });
    Step();
    EXPECT_EQ(s.ended, (std::vector<std::string>{"nan", "negative", "delayed nan"}));
    RunFor(10.0f);
    EXPECT_EQ(s.ended.size(), 3u);
    // The one routine left is the infinite wait.
    EXPECT_EQ(Engine::Get().runningRoutines(), 1u);
}

TEST_F(FrameTimeTest, LongRunsDoNotDrift) {
    // About 36,000 frames, where a tiny rounding error in each would add up; the tolerance is only
    // three frames.
    RunFor(600.0f);
    EXPECT_NEAR(Time::time(), 600.0f, 0.05f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 600.0f, 0.05f);
}
}  // namespace
