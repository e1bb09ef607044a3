// Pitches a running-engine loop by how fast its body moves: the idle note at
// a standstill, rising evenly to the top note at `topSpeed` and staying there.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class AudioSource;
class Rigidbody;

class EngineHum : public Component {
  public:
    Ref<AudioSource> source;
    Ref<Rigidbody> body;
    float idlePitch = 0.8f;
    float topPitch = 2.2f;
    float topSpeed = 25;  // metres a second

    void Update() override;
};
