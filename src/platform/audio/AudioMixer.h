// The engine side of audio: the listener's state, and the clock that moves
// every source's playhead once a frame before the components' Update.
#pragma once

#include <vector>

#include "platform/EngineSystem.h"

class AudioSource;

class AudioMixer : public EngineSystem {
  public:
    static AudioMixer& Get();

    float listenerVolume = 1;
    bool listenerPaused = false;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    void BeforeUpdate(float dt) override;
    void EngineReset() override;

  private:
    AudioMixer();
    std::vector<AudioSource*> sources_;
};
