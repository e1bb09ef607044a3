// The engine side of audio: the listener's state, the clock that moves every
// source's playhead once a frame before the components' Update, and the list
// of what sounds now, for whatever plays it (a device, or a test rendering it
// offline).
#pragma once

#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/audio/MixVoice.h"

class AudioSource;

class AudioMixer : public EngineSystem {
  public:
    static AudioMixer& Get();

    float listenerVolume = 1;
    bool listenerPaused = false;
    Vec3 listenerPosition{0, 0, 0};
    Vec3 listenerRight = kRight;

    void Add(AudioSource* source);
    void Remove(AudioSource* source);

    // Every clip with samples that a live source plays now, its volume the
    // source's own times the listener's (unless ignored), times the one-shot's
    // scale and the fall-off with distance; paused while the source or the
    // listener (unless ignored) is. Into `voices`, emptied first, so one list
    // can serve frame after frame.
    void CollectVoices(std::vector<MixVoice>& voices) const;

    void BeforeUpdate(float dt) override;
    void EngineReset() override;

  private:
    AudioMixer();
    std::vector<AudioSource*> sources_;
};
