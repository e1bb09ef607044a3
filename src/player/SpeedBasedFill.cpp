/*
 * Each frame Update turns speed into a share from 0 to 1 and replaces the running FillTo with one
 * that starts at the gauge's present amount.
 */
#include "player/SpeedBasedFill.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/ui/Image.h"

void SpeedBasedFill::Start() {
    if (fillImage) fillImage->SetFillAmount(0);
}

void SpeedBasedFill::Update() {
    if (!fillImage) return;
    // A maxSpeed of 0 empties the gauge; 150 of 100 clamps to 1.
    targetFillAmount = maxSpeed > 0 ? std::clamp(speed / maxSpeed, 0.0f, 1.0f) : 0.0f;
    if (fillRoutine) StopRoutine(fillRoutine);
    fillRoutine = StartRoutine(FillTo(fillImage->fillAmount(), targetFillAmount));
}

Routine SpeedBasedFill::FillTo(float from, float target) {
    float elapsed = 0;
    while (elapsed < fillSpeed) {
        elapsed += Time::deltaTime();
        if (!fillImage) co_return;
        fillImage->SetFillAmount(from + (target - from) * std::clamp(elapsed / fillSpeed, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (fillImage) fillImage->SetFillAmount(target);
}
