/*
 * Counts the level time down and shows it as minutes and seconds. StartTimer sets the time and the
 * running flag, Update spends frame time from it, and TimeUp stops the countdown before passing
 * the failure to the game manager.
 */
#include "mission/Timer.h"

#include <algorithm>
#include <cmath>

#include "mission/GameManager_KVR.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"

void Timer::Start() { ResetTimer(); }

void Timer::Update() {
    if (!timerRunning) return;
    // Tested before the subtraction, so the frame that reaches 0 still draws 00:00 and the fail
    // comes one update later.
    if (timeRemaining <= 0) {
        TimeUp();
        return;
    }
    timeRemaining = std::max(0.0f, timeRemaining - Time::deltaTime());
    UpdateTimerText();
    // The flag starts the effects once per run; StartTimer clears it.
    if (timeRemaining <= kLastSeconds && !isInLast10Seconds) {
        isInLast10Seconds = true;
        StartLastSecondsEffects();
    }
}

void Timer::StartTimer(float seconds) {
    // Also replaces the configured length, so a later StartTimer() without an argument repeats
    // this one.
    timeRemaining = timeInSeconds = seconds;
    timerRunning = true;
    isInLast10Seconds = false;
    UpdateTimerText();
    StopLastSecondsEffects();
}

void Timer::StartTimer() { StartTimer(timeInSeconds); }

void Timer::StopTimer() {
    timerRunning = false;
    StopLastSecondsEffects();
}

void Timer::ResetTimer() {
    timeRemaining = timeInSeconds;
    UpdateTimerText();
    if (timerText) timerText->color = Colors::White;
}

void Timer::UpdateTimerText() {
    if (!timerText) return;
    int minutes = static_cast<int>(std::floor(timeRemaining / 60));
    // Fractions are cut off: 75.9 shows 01:15.
    int seconds = static_cast<int>(std::floor(std::fmod(timeRemaining, 60.0f)));
    timerText->text = FormatD2(minutes) + ":" + FormatD2(seconds);
}

void Timer::StartLastSecondsEffects() {
    if (audioSource) {
        audioSource->loop = true;
        audioSource->Play();
    }
    if (timerText)
        pulse = Tween::ColorOf(*timerText, Colors::Red, kPulseHalfPeriod)
                    .SetEase(Ease::InOutSine)
                    .SetLoops(-1, LoopType::Yoyo);
}

void Timer::StopLastSecondsEffects() {
    if (audioSource) audioSource->Stop();
    // The pulse loops without end, so it is killed before the colour is set, or it would tint the
    // text again.
    pulse.Kill();
    if (timerText) timerText->color = Colors::White;
}

void Timer::TimeUp() {
    timerRunning = false;
    Log::Info("Time's up! Calling Fail() function.");
    StopLastSecondsEffects();
    if (GameManager_KVR::instance) GameManager_KVR::instance->CalltoFail();
}
