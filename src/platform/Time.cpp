#include "platform/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Routine.h"

float Time::deltaTime() { return Engine::Get().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
float Time::time() { return ToSeconds(Engine::Get().gameTicks()); }
float Time::realtimeSinceStartup() { return ToSeconds(Engine::Get().realTicks()); }
float Time::timeScale() { return Engine::Get().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Get().SetTimeScale(scale); }
int64_t Time::frameCount() { return Engine::Get().frameCount(); }
int64_t Time::gameTicks() { return Engine::Get().gameTicks(); }
int64_t Time::realTicks() { return Engine::Get().realTicks(); }
// A wait or delay of NaN seconds counts as none; a huge one as a century,
// which is forever for a game and still far from overflowing the clock.
int64_t Time::ToTicks(float seconds) {
    constexpr double kLongest = 100.0 * 365 * 24 * 3600;
    if (std::isnan(seconds)) return 0;
    double clamped = std::clamp(static_cast<double>(seconds), -kLongest, kLongest);
    return static_cast<int64_t>(std::llround(clamped * kTicksPerSecond));
}

namespace routine_detail {
int64_t GameTicks() { return Engine::Get().gameTicks(); }
int64_t RealTicks() { return Engine::Get().realTicks(); }
int64_t FrameCount() { return Engine::Get().frameCount(); }
int64_t SecondsToTicks(float seconds) { return Time::ToTicks(seconds); }
}  // namespace routine_detail
