/*
 * Gives local wall time in 100-ns ticks since 0001-01-01, and converts such ticks to and from date
 * text with whole-number calendar arithmetic. The time comes from the system clock, or from an
 * override that moves on with the engine's real-time clock. Set and Advance start an override;
 * ClearOverride returns to the system clock.
 */
#include "platform/WallClock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/Engine.h"

namespace {
// 1970-01-01 counted from 0001-01-01 in 100-ns ticks.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kEngineTicksPerWallTick = 10;  // engine microseconds -> 100 ns

// A set time and the engine tick it was set at; the present is worked out from both, so nothing
// needs updating per frame.
struct Override {
    bool set = false;
    int64_t ticks = 0;
    int64_t engineTicksAtSet = 0;
};
Override& State() {
    static Override state;
    return state;
}

// Seconds east of UTC at that moment, daylight saving included, so the offset must be asked for
// the time in question.
int64_t LocalOffsetSeconds(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_gmtoff;
}

int64_t SystemTicks() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    return kUnixEpochTicks + (micros + LocalOffsetSeconds(seconds) * 1'000'000) * kEngineTicksPerWallTick;
}

// The engine's clock restarts at a reset; time does not run backwards for that.
int64_t EngineTicksSince(int64_t start) { return std::max<int64_t>(0, Engine::Get().realTicks() - start); }

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    // The fraction gives the days before a month counted from March: 0 for March, (153 + 2) / 5 =
    // 31 for April.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 0001-01-01 the year becomes 0 and both doy and doe are 306, which leaves 0.
    return era * 146097 + doe - 306;  // 0 for 0001-01-01
}

// Digits are checked first because from_chars would accept a minus sign and stop quietly at other
// characters. `out` is untouched on failure.
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
}  // namespace

int64_t WallClock::NowTicks() {
    const Override& o = State();
    if (!o.set) return SystemTicks();
    // 1,500,000 engine microseconds after the set, the clock has moved 15,000,000 ticks.
    return o.ticks + EngineTicksSince(o.engineTicksAtSet) * kEngineTicksPerWallTick;
}

void WallClock::Set(int64_t ticks) {
    State() = Override{true, ticks, Engine::Get().realTicks()};
}

// Without an override this starts one from the system time, so the clock follows the engine from
// then on. Negative seconds move it back.
void WallClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) return;
    Set(NowTicks() + static_cast<int64_t>(std::llround(seconds * kTicksPerSecond)));
}

void WallClock::ClearOverride() { State() = Override{}; }
bool WallClock::overridden() { return State().set; }

std::optional<int64_t> WallClock::ParseLocal(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length is tested first, so the fixed positions after it exist.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    if (!ReadNumber(text, 0, 4, year) || !ReadNumber(text, 5, 2, month) || !ReadNumber(text, 8, 2, day) ||
        !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) || !ReadNumber(text, 17, 2, second))
        return std::nullopt;
    // The month test must stand before DaysInMonth. Year 0000 is refused because ticks start at
    // year 1.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    // 0001-01-02T00:00:01 is one day and one second: 86401 seconds.
    int64_t seconds = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

std::string WallClock::FormatLocal(int64_t ticks) {
    // Negative ticks print as 0001-01-01T00:00:00, and fractions of a second are cut off.
    int64_t seconds = std::max<int64_t>(0, ticks) / kTicksPerSecond;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Inverse of DaysFromCivil, counted from 0000-03-01.
    int64_t z = days + 306;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t year = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March again: doy 30 gives 0 and day 31, so 31 March; doy 31 gives 1 and day 1,
    // so 1 April.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year they were taken from.
    year += month <= 2;
    char out[64];
    std::snprintf(out, sizeof out, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return out;
}
