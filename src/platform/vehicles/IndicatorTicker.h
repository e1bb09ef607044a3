// The tick of a car's indicators: while its indicator mode is on, the tick
// clip plays once every `interval` seconds, the first at once.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class AudioClip;
class AudioSource;
class CarController;

class IndicatorTicker : public Component {
  public:
    Ref<CarController> car;
    Ref<AudioSource> source;
    const AudioClip* tick = nullptr;
    float interval = 0.5f;

    void Update() override;

  private:
    float untilNext_ = 0;
};
