#include "platform/Time.h"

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
int64_t Time::ToTicks(float seconds) {
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * kTicksPerSecond));
}

namespace routine_detail {
int64_t GameTicks() { return Engine::Get().gameTicks(); }
int64_t RealTicks() { return Engine::Get().realTicks(); }
int64_t FrameCount() { return Engine::Get().frameCount(); }
int64_t SecondsToTicks(float seconds) { return Time::ToTicks(seconds); }
}  // namespace routine_detail
