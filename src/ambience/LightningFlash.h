// Lightning during rain: a light that flashes briefly at random intervals for
// as long as its object is active, each flash followed by its thunder.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AudioClip;
class AudioSource;
class Light;

class LightningFlash : public Component {
  public:
    Ref<Light> lightningLight;
    Ref<AudioSource> thunderSource;
    const AudioClip* thunder = nullptr;
    float flashDuration = 0.1f;
    float minInterval = 1;
    float maxInterval = 5;

    void Start() override;
    // Each call starts one more flashing loop beside any already running.
    void StartFlash();
    void StopFlash();

  private:
    Routine FlashLoop();
};
