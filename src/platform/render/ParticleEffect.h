// A burst of particles (coins, sparks, rain splashes): it plays when enabled
// and stops by itself after `duration` of game time. Disabling stops it.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class ParticleEffect : public Component {
  public:
    bool playOnEnable = true;
    float duration = 1;

    void Play();  // from the start, also when already playing
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  // plays since creation

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    int64_t elapsed_ = 0;
    int playCount_ = 0;
};
