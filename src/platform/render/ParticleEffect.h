// A burst of particles (coins, sparks, confetti) or a lasting shower (rain,
// snow): it plays when enabled and stops by itself after `duration` of game
// time. Disabling stops it. The look fields say what a renderer draws while it
// plays; the particles themselves are worked out from the time played, so
// nothing is simulated headless.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

// Rain and Snow fall through a box round the place in view; the rest burst
// out to `radius`.
enum class ParticleLook { Sparks, Confetti, Coins, Rain, Snow };

class ParticleEffect : public Component {
  public:
    bool playOnEnable = true;
    float duration = 1;
    ParticleLook look = ParticleLook::Sparks;
    Color color = Colors::White;
    float radius = 2;
    int count = 60;  // at the best quality; lower qualities draw a share
    // Drawn round the place in view instead of at the object: showers, and a
    // celebration that belongs to the whole screen.
    bool aroundView = false;

    void Play();  // from the start, also when already playing
    void Stop();
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }  // plays since creation
    float elapsed() const;                         // seconds since this play began

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    int64_t elapsed_ = 0;
    int playCount_ = 0;
};
