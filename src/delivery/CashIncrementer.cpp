/*
 * Runs one count-up per component: OnEnable starts it the first time, CountUp writes number and
 * scale each frame, then sets the exact end values and plays the coin.
 */
#include "delivery/CashIncrementer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/NumberFormat.h"

void CashIncrementer::OnEnable() {
    if (counted) return;
    counted = true;
    if (!cashText || !coinSound) {
        Log::Error("Cash Text or Coin Sound is not assigned.");
        return;
    }
    StartRoutine(CountUp());
}

// With the defaults the scale climbs to 1.3 over 0.2 s, holds until 4.8 s and is back at 1 by 5 s;
// at 4.9 s it is 1.15.
float CashIncrementer::ScaleAt(float elapsed) const {
    if (elapsed < scaleDuration) return 1 + (scaleAmount - 1) * (elapsed / scaleDuration);
    if (elapsed < incrementDuration - scaleDuration) return scaleAmount;
    float shrink = std::clamp((elapsed - (incrementDuration - scaleDuration)) / scaleDuration, 0.0f, 1.0f);
    return scaleAmount + (1 - scaleAmount) * shrink;
}

Routine CashIncrementer::CountUp() {
    float elapsed = 0;
    const float from = 0, to = targetAmount;
    while (elapsed < incrementDuration) {
        // The text can vanish between frames, so it is checked again after each wait.
        if (!cashText) co_return;
        elapsed += Time::deltaTime();
        float shown = from + (to - from) * std::min(1.0f, std::max(0.0f, elapsed / incrementDuration));
        cashText->text = FormatN0(shown);
        float scale = ScaleAt(elapsed);
        cashText->transform().SetLocalScale(Vec3(scale));
        co_await NextFrame();
    }
    if (!cashText) co_return;
    cashText->text = FormatN0(targetAmount);
    cashText->transform().SetLocalScale(Vec3(1));
    if (coinSound) coinSound->Play();
}
