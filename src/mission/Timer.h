// The level countdown on the HUD. In its last ten seconds it ticks and its
// text pulses red; when it runs out the level fails.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/animation/Tween.h"

class AudioSource;
class Text;

class Timer : public Component {
  public:
    static constexpr float kLastSeconds = 10.0f;
    static constexpr float kPulseHalfPeriod = 0.5f;

    Ref<Text> timerText;
    float timeInSeconds = 60;
    Ref<AudioSource> audioSource;
    float timeRemaining = 0;

    void Start() override;
    void Update() override;

    void StartTimer(float seconds);
    void StartTimer();
    void StopTimer();
    void ResetTimer();

    bool running() const { return timerRunning; }
    bool inLastTenSeconds() const { return isInLast10Seconds; }

  private:
    void UpdateTimerText();
    void StartLastSecondsEffects();
    void StopLastSecondsEffects();
    void TimeUp();

    bool timerRunning = false;
    bool isInLast10Seconds = false;
    TweenHandle pulse;
};
