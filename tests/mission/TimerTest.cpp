/*
 * Drives the level countdown directly through StartTimer and StopTimer and watches what it
 * touches: the text, its colour, the ticking sound and the fail panel. The fixture adds the tick
 * source that the mission world leaves out.
 */
#include "MissionWorld.h"

namespace {

class TimerTest : public MissionWorld {
  protected:
    void SetUp() override {
        MissionWorld::SetUp();
        MakeMission({MakeLevel(1)});
        tick = &timer->gameObject().AddComponent<AudioSource>();
        tick->clip = AudioClip::Get("clock_tick", 1);
        timer->audioSource = tick;
        Step();
    }

    AudioSource* tick = nullptr;
};

TEST_F(TimerTest, SixtyFiveSecondsCountDownToZeroThenFail) {
    timer->StartTimer(65);
    EXPECT_EQ(timer->timerText->text, "01:05");
    // 65 - 5.5 leaves 59.5 s, shown as 00:59 because the text drops the fraction; for the same
    // reason 0.5 s shows as 00:00 while the timer still runs.
    RunFor(5.5f);
    EXPECT_EQ(timer->timerText->text, "00:59");
    RunFor(59.0f);
    EXPECT_EQ(timer->timerText->text, "00:00") << "half a second left";
    // Steps frame by frame to stop exactly on the frame that reaches zero, since the failure comes
    // one frame later. The limit of 60 keeps a stuck timer from hanging the test.
    for (int frame = 0; frame < 60 && timer->timeRemaining > 0; ++frame) Step();
    EXPECT_FLOAT_EQ(timer->timeRemaining, 0) << "never below zero";
    EXPECT_EQ(timer->timerText->text, "00:00");
    EXPECT_FALSE(Logged("Time's up!")) << "the frame that reaches zero only shows it";
    Step();
    EXPECT_TRUE(Logged("Time's up! Calling Fail() function."));
    EXPECT_FALSE(timer->running());
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_EQ(timer->timerText->color, Colors::White);
    RunFor(2.1f);
    EXPECT_TRUE(shown(gm->failPanel));
    EXPECT_EQ(LogCount("Time's up!"), 1u);
}

TEST_F(TimerTest, LastTenSecondsTickAndPulseRed) {
    timer->StartTimer(8);
    Step();
    EXPECT_TRUE(timer->inLastTenSeconds()) << "8 s left is inside the last ten from the first frame";
    EXPECT_TRUE(tick->isPlaying());
    EXPECT_TRUE(tick->loop);
    RunFor(0.5f);
    // Red minus green is near 1 for red and near 0 for white, so one number follows the pulse.
    EXPECT_GT(timer->timerText->color.r - timer->timerText->color.g, 0.9f) << "red after half a second";
    RunFor(0.5f);
    EXPECT_LT(timer->timerText->color.r - timer->timerText->color.g, 0.1f) << "and white again after one";
}

TEST_F(TimerTest, RestartDuringTheLastSecondsStartsAfresh) {
    timer->StartTimer(8);
    RunFor(0.3f);
    timer->StartTimer(30);
    EXPECT_FALSE(timer->inLastTenSeconds());
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_EQ(timer->timerText->color, Colors::White);
    // A pulse left over from the first start would be about 1.3 s old here and partly red again.
    RunFor(1.0f);
    EXPECT_EQ(timer->timerText->color, Colors::White) << "the pulse is gone";
    EXPECT_EQ(timer->timerText->text, "00:29");
}

TEST_F(TimerTest, StopHoldsTheTimeAndSilencesTheTick) {
    timer->StartTimer(5);
    RunFor(1.0f);
    timer->StopTimer();
    float left = timer->timeRemaining;
    // About 4 s were left, so a timer still running would have reached zero and shown the fail
    // panel within these 10 s.
    RunFor(10.0f);
    EXPECT_FLOAT_EQ(timer->timeRemaining, left);
    EXPECT_FALSE(tick->isPlaying());
    EXPECT_FALSE(shown(gm->failPanel));
}

}  // namespace
