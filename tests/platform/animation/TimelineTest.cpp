/*
 * Runs a timeline on simulated frames and checks when its signals fire and what stops them. Each
 * signal of the shared cut-scene appends its name and the game time to one list, and the tests
 * compare that list with the expected order. The list is never cleared within a test, so a replay
 * adds to the entries of the first run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/Time.h"
#include "platform/animation/Timeline.h"

class TimelineTest : public GameTest {
  protected:
    // A two-second cut-scene whose signals write down when they fired.
    Timeline& MakeCutScene(GameObject& object) {
        auto& timeline = object.AddComponent<Timeline>();
        timeline.duration = 2.0f;
        // Added out of order on purpose, to show that firing follows time and not the order of
        // adding. std::to_string writes six decimals, so 0.25 is recorded as "0.250000".
        for (float at : {1.0f, 0.25f, 0.5f})
            timeline.AddSignal(at, [this, at] { fired.push_back({std::to_string(at), Time::time()}); });
        timeline.AddEndSignal([this] { fired.push_back({"end", Time::time()}); });
        return timeline;
    }
    std::vector<std::string> FiredNames() const {
        std::vector<std::string> names;
        for (const auto& f : fired) names.push_back(f.name);
        return names;
    }

    struct Fired {
        std::string name;
        float gameTime;
    };
    std::vector<Fired> fired;
};

TEST_F(TimelineTest, SignalsFireOnceEachInTimeOrderThenTheEndAtDuration) {
    auto& timeline = MakeCutScene(Make("Intro"));
    EXPECT_TRUE(timeline.isPlaying());

    RunFor(0.3f);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0].gameTime, 0.25f);
    // A signal fires in the first frame that reaches its time, so it may be up to one frame late;
    // the small extra allows for rounding.
    EXPECT_LT(fired[0].gameTime, 0.25f + kFrame + 1e-4f);

    // 0.3 + 1.65 = 1.95 s, just short of the end at 2 s.
    RunFor(1.65f);
    EXPECT_EQ(FiredNames(), (std::vector<std::string>{"0.250000", "0.500000", "1.000000"}));
    EXPECT_TRUE(timeline.isPlaying());

    RunFor(1.0f);
    EXPECT_EQ(FiredNames(), (std::vector<std::string>{"0.250000", "0.500000", "1.000000", "end"}));
    EXPECT_GE(fired.back().gameTime, 2.0f);
    EXPECT_LT(fired.back().gameTime, 2.0f + kFrame + 1e-4f);
    EXPECT_FALSE(timeline.isPlaying());
    EXPECT_FLOAT_EQ(timeline.time(), 2.0f);
}

TEST_F(TimelineTest, TimeScaleZeroHoldsTheScene) {
    auto& timeline = MakeCutScene(Make("Intro"));
    RunFor(0.4f);
    float heldAt = timeline.time();
    Time::SetTimeScale(0);
    RunFor(3.0f);
    // The scene is held, not stopped: it still plays, and only the signal at 0.25 has fired by 0.4
    // s.
    EXPECT_FLOAT_EQ(timeline.time(), heldAt);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_TRUE(timeline.isPlaying());
}

TEST_F(TimelineTest, DeactivatingStopsAndReactivatingReplaysFromTheStart) {
    auto& object = Make("MidCutScene");
    auto& timeline = MakeCutScene(object);
    RunFor(0.7f);
    ASSERT_EQ(fired.size(), 2u);

    object.SetActive(false);
    EXPECT_FALSE(timeline.isPlaying());
    // Deactivating rewinds at once, so enabling again starts from 0 and repeats the signals at
    // 0.25 and 0.5.
    EXPECT_FLOAT_EQ(timeline.time(), 0.0f);
    RunFor(1.0f);
    EXPECT_EQ(fired.size(), 2u);

    object.SetActive(true);
    EXPECT_TRUE(timeline.isPlaying());
    EXPECT_FLOAT_EQ(timeline.time(), 0.0f);
    RunFor(2.5f);
    EXPECT_EQ(FiredNames(),
              (std::vector<std::string>{"0.250000", "0.500000", "0.250000", "0.500000", "1.000000", "end"}));
}

TEST_F(TimelineTest, WaitsForPlayWhenNotPlayingOnEnable) {
    auto& object = Make("Outro");
    object.SetActive(false);
    auto& timeline = MakeCutScene(object);
    // The timeline was added to an inactive object so that this can be set before the first
    // enable.
    timeline.playOnEnable = false;
    object.SetActive(true);
    RunFor(3.0f);
    EXPECT_TRUE(fired.empty());

    timeline.Play();
    RunFor(3.0f);
    // Three timed signals and the end.
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TimelineTest, EndSignalMayHideItsOwnSceneAndEveryEndListenerStillHears) {
    auto& object = Make("Intro");
    auto& timeline = MakeCutScene(object);
    // Runs after the recording end signal and before the counting one, so it stops the timeline
    // while its end listeners are still being called.
    timeline.AddEndSignal([&] { object.SetActive(false); });
    int laterListener = 0;
    timeline.AddEndSignal([&] { ++laterListener; });
    RunFor(2.5f);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(laterListener, 1);
    EXPECT_EQ(FiredNames().back(), "end");
}

TEST_F(TimelineTest, SignalThatStopsTheSceneCutsOffTheRest) {
    auto& timeline = MakeCutScene(Make("Intro"));
    // Shares its time with a signal added earlier, which fires first; the stop then cuts off 0.5,
    // 1.0 and the end.
    timeline.AddSignal(0.25f, [&] { timeline.Stop(); });
    RunFor(3.0f);
    EXPECT_EQ(FiredNames(), (std::vector<std::string>{"0.250000"}));
    EXPECT_FALSE(timeline.isPlaying());
}

TEST_F(TimelineTest, BadSignalsAreLoggedAndLeftOut) {
    auto& timeline = Make("Intro").AddComponent<Timeline>();
    timeline.AddSignal(-1.0f, [&] { fired.push_back({"negative", 0}); });
    timeline.AddSignal(0.1f, nullptr);
    RunFor(2.0f);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(Logged("a signal needs a time of 0 s or later"));
    EXPECT_TRUE(Logged("empty signal"));
}
