/*
 * Counts down to the next tick; switching off clears the count, so switching on ticks at once.
 */
#include "platform/vehicles/IndicatorTicker.h"

#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/vehicles/CarController.h"

void IndicatorTicker::Update() {
    if (!car || !source || !tick || car->indicatorMode == IndicatorMode::Off) {
        untilNext_ = 0;
        return;
    }
    untilNext_ -= Time::deltaTime();
    if (untilNext_ > 0) return;
    source->PlayOneShot(tick);
    // Adding keeps the rhythm: a tick 0.02 s late leaves 0.48 s to the next.
    untilNext_ += interval > 0 ? interval : 0.5f;
    if (untilNext_ <= 0) untilNext_ = interval;
}
