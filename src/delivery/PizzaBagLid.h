// The lid of the delivery bag on the motorbike: it flaps with a soft sound
// each time it opens or shuts, by a press or by itself.
#pragma once

#include "delivery/AutoClosingContainer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class PizzaBagLid : public AutoClosingContainer {
  public:
    const AudioClip* lidSound = nullptr;
    Ref<AudioSource> lidSource;

  protected:
    void Pressed() override { Flap(); }
    void ClosedByItself() override { Flap(); }

  private:
    void Flap() {
        if (lidSource && lidSound) lidSource->PlayOneShot(lidSound);
    }
};
