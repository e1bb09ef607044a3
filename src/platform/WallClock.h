// The device's clock: the local date and time of day, for waits that must
// outlast a run of the app (the daily reward, an ad that goes stale). Game
// code reads the time here and never from the system, so tests and scenario
// scripts can set the clock, move it on or set it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class WallClock {
  public:
    // Ticks of 100 ns since 0001-01-01 00:00 of the local calendar.
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    static int64_t NowTicks();

    // From now on the clock reads `ticks` and runs on with the engine's real
    // time, so a countdown still counts down in a test or a script.
    static void Set(int64_t ticks);
    // Moves the clock by `seconds`; negative sets it back. A clock not set
    // before starts from the system's time.
    static void Advance(double seconds);
    // Back to the system's clock.
    static void ClearOverride();
    static bool overridden();

    // "YYYY-MM-DDTHH:MM:SS" as local time; nothing for anything else.
    static std::optional<int64_t> ParseLocal(std::string_view text);
    static std::string FormatLocal(int64_t ticks);
};
