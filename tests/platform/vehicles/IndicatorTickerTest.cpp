/*
 * Checks when the indicator sound plays, by switching the car's indicatorMode and counting plays
 * on the audio source. The ticker reads the mode from the car and plays its clip through the
 * source, so the fixture wires both in by hand.
 */
#include <gtest/gtest.h>

#include "GameTest.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/IndicatorTicker.h"

namespace {
class IndicatorTickerTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& van = Make("Van");
        car = &van.AddComponent<CarController>();
        source = &van.AddComponent<AudioSource>();
        auto& ticker = van.AddComponent<IndicatorTicker>();
        ticker.car = car;
        ticker.source = source;
        ticker.tick = AudioClip::Get("tick", 0.1f);
        ticker.interval = 0.5f;
    }
    size_t ticks() const { return source->playCount("tick"); }

    CarController* car = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(IndicatorTickerTest, TicksAtOnceAndEveryIntervalWhileAnIndicatorIsOn) {
    Step(5);
    EXPECT_EQ(ticks(), 0u) << "silent while the indicators are off";
    for (IndicatorMode mode : {IndicatorMode::Left, IndicatorMode::Right, IndicatorMode::All}) {
        car->indicatorMode = mode;
        // The play count keeps growing across modes, so each round measures from its own start.
        const size_t before = ticks();
        Step();
        EXPECT_EQ(ticks(), before + 1) << "the first tick comes at once, mode " << static_cast<int>(mode);
        // With a 0.5 second interval, ticks fall near 0.5, 1.0 and 1.5, making four with the
        // first. Stopping at 1.75 keeps a quarter second from the nearest tick, so frame rounding
        // cannot change the count.
        RunFor(1.75f);
        EXPECT_EQ(ticks(), before + 4) << "then one every half second, mode " << static_cast<int>(mode);
        car->indicatorMode = IndicatorMode::Off;
        RunFor(1.0f);
        EXPECT_EQ(ticks(), before + 4) << "none after switching off";
    }
}
}  // namespace
