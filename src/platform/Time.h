// Frame clock in integer microsecond ticks; floats only at the edges, so long
// runs of waits do not drift.
#pragma once

#include <cstdint>

class Time {
public:
    static constexpr int64_t kTicksPerSecond = 1'000'000;
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled frame time; inside a fixed step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float time();                 // scaled game time since start
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();

    static int64_t gameTicks();
    static int64_t realTicks();
    static int64_t ToTicks(float seconds);
    static float ToSeconds(int64_t ticks) { return static_cast<float>(ticks) / kTicksPerSecond; }
};
