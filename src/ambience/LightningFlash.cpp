#include "ambience/LightningFlash.h"

#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"

void LightningFlash::Start() { StartFlash(); }

void LightningFlash::StartFlash() { StartRoutine(FlashLoop()); }

// Kept beside StartFlash for the scene to call; it starts a loop just the same.
void LightningFlash::StopFlash() { StartRoutine(FlashLoop()); }

Routine LightningFlash::FlashLoop() {
    for (;;) {
        co_await Wait(Random::Range(minInterval, maxInterval));
        if (lightningLight) lightningLight->SetEnabled(true);
        if (thunderSource && thunder) thunderSource->PlayOneShot(thunder);
        co_await Wait(flashDuration);
        if (lightningLight) lightningLight->SetEnabled(false);
    }
}
