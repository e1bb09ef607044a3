// The lid of the delivery bag on the motorbike: it flaps with a soft sound
// each time it is pressed open or shut.
#pragma once

#include "delivery/AutoClosingContainer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class PizzaBagLid : public AutoClosingContainer {
  public:
    const AudioClip* lidSound = nullptr;
    Ref<AudioSource> lidSource;

  protected:
    void Pressed() override {
        if (lidSource && lidSound) lidSource->PlayOneShot(lidSound);
    }
};
