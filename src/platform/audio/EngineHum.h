// Pitches a running-engine loop by how fast its body moves: the idle note at
// a standstill, rising evenly to the top note at `topSpeed` and staying there.
// The loop's volume rises the same way, so an idling engine hums under the
// music and a fast one roars over it. With a car set, the loop sounds only
// while that car's engine runs: a parked van is silent.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class AudioSource;
class CarController;
class Rigidbody;

class EngineHum : public Component {
  public:
    Ref<AudioSource> source;
    Ref<Rigidbody> body;
    Ref<CarController> car;
    float idlePitch = 0.8f;
    float topPitch = 2.2f;
    float idleVolume = 0.4f;
    float topVolume = 1;
    float topSpeed = 25;  // metres a second

    void Update() override;
};
