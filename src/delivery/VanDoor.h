// A door of the delivery van: a lid that also sounds. Every press plays the
// opening sound, whichever way the door moves; only shutting by itself plays
// the closing one.
#pragma once

#include "delivery/AutoClosingContainer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class VanDoor : public AutoClosingContainer {
  public:
    const AudioClip* doorOpen = nullptr;
    const AudioClip* doorClose = nullptr;
    Ref<AudioSource> doorSource;

  protected:
    void Pressed() override {
        if (doorSource && doorOpen) doorSource->PlayOneShot(doorOpen);
    }
    void ClosedByItself() override {
        if (doorSource && doorClose) doorSource->PlayOneShot(doorClose);
    }
};
