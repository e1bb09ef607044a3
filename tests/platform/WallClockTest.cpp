/*
 * Checks the conversion between local time text and ticks counted from the start of year 1, then
 * the clock that can be set by hand. The conversion tests need no engine. The others use the game
 * fixture, because a set clock moves on with the real time of the frames that are run.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GameTest.h"

#include "platform/Time.h"
#include "platform/WallClock.h"

namespace {
constexpr int64_t kSecond = WallClock::kTicksPerSecond;
}

TEST(WallClockTest, LocalTimesReadAndWriteTheSameCalendar) {
    struct Case {
        const char* text;
        // Whole days times 86,400 plus the time of day: 1970 begins 719,162 days after year 1,
        // which gives 62,135,596,800.
        int64_t secondsSinceYearOne;
    } cases[] = {
        {"0001-01-01T00:00:00", 0},
        {"0001-01-02T00:00:01", 86401},
        {"1970-01-01T00:00:00", 62'135'596'800},
        {"2000-02-29T23:59:59", 63'087'465'599},
        {"2024-03-01T00:00:00", 63'844'848'000},
    };
    for (const auto& c : cases) {
        auto ticks = WallClock::ParseLocal(c.text);
        ASSERT_TRUE(ticks) << c.text;
        EXPECT_EQ(*ticks, c.secondsSinceYearOne * kSecond) << c.text;
        // Writing the ticks back must give the same text, so reading and writing cannot drift
        // apart on leap days.
        EXPECT_EQ(WallClock::FormatLocal(*ticks), c.text);
    }
}

TEST(WallClockTest, MalformedOrImpossibleTimesAreRefused) {
    // The rows break one rule at a time: shape, range, digits or calendar. 1900 has no 29 February
    // although 2000 has one, since a century is a leap year only when divisible by 400. A trailing
    // Z is refused as well, because the text carries no time zone.
    for (const char* text : {"", "2024-01-01", "2024-01-01 10:00:00", "2024-13-01T00:00:00",
                             "2023-02-29T00:00:00", "1900-02-29T00:00:00", "2024-04-31T00:00:00",
                             "2024-01-01T24:00:00", "2024-01-01T10:60:00", "0000-01-01T00:00:00",
                             "2024-01-01T10:00:0x", "+024-01-01T10:00:00", "2024-01-01T10:00:00Z"})
        EXPECT_FALSE(WallClock::ParseLocal(text)) << text;
}

class WallClockRunTest : public GameTest {};

TEST_F(WallClockRunTest, ASetClockRunsOnWithRealTimeNotGameTime) {
    const int64_t start = *WallClock::ParseLocal("2030-06-01T12:00:00");
    WallClock::Set(start);
    EXPECT_TRUE(WallClock::overridden());
    EXPECT_EQ(WallClock::NowTicks(), start);
    Time::SetTimeScale(0);  // a paused game: the device's clock still runs
    RunFor(1.5f);
    // Frames of 1/60 s are whole microseconds, so 90 of them are a hair over 1.5 s.
    EXPECT_NEAR(WallClock::NowTicks(), start + 3 * kSecond / 2, kSecond / 1000);
}

TEST_F(WallClockRunTest, AdvanceMovesEitherWay) {
    const int64_t start = *WallClock::ParseLocal("2030-06-01T12:00:00");
    WallClock::Set(start);
    WallClock::Advance(-7200);
    EXPECT_EQ(WallClock::FormatLocal(WallClock::NowTicks()), "2030-06-01T10:00:00");
    // 90,061 s is one day, one hour, one minute and one second, so 10:00:00 becomes 11:01:01 on
    // the next day.
    WallClock::Advance(90061);
    EXPECT_EQ(WallClock::FormatLocal(WallClock::NowTicks()), "2030-06-02T11:01:01");
    // A NaN step must leave the clock where it was.
    WallClock::Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(WallClock::FormatLocal(WallClock::NowTicks()), "2030-06-02T11:01:01");
}

TEST_F(WallClockRunTest, AnEngineResetDoesNotRunTheClockBackwards) {
    // Real time must have passed before the clock is set: a reading worked out from elapsed time
    // would fall below the start if the reset put that time back to zero.
    RunFor(2.0f);
    const int64_t start = *WallClock::ParseLocal("2030-06-01T12:00:00");
    WallClock::Set(start);
    Engine::Reset();
    EXPECT_GE(WallClock::NowTicks(), start);
}

TEST_F(WallClockRunTest, ClearingTheOverrideReturnsToTheSystemClock) {
    // Far below the 2020 bound used at the end, so an override that was still in force would fail
    // the check.
    WallClock::Set(*WallClock::ParseLocal("2001-01-01T00:00:00"));
    WallClock::ClearOverride();
    EXPECT_FALSE(WallClock::overridden());
    // Whatever the time zone, this machine's clock is well past 2020.
    EXPECT_GT(WallClock::NowTicks(), *WallClock::ParseLocal("2020-01-01T00:00:00"));
}
