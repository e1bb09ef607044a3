// What happens to a pedestrian: hurt, it screams and runs for a while; hit by
// a vehicle, it is gone and a body lies where it stood.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AudioClip;
class AudioSource;
class Pedestrian;

class PedestrianAI_2 : public Component {
  public:
    enum MovementType { Walk = 0, Run = 1 };

    Ref<Pedestrian> pedestrian;
    const AudioClip* screamSound = nullptr;
    float runningDuration = 5;
    std::string deadBody;  // template of what is left behind; may be empty
    MovementType movementType = Walk;

    void TakeDamage();
    void OnDead();
    bool isRunning() const { return isRunning_; }
    bool isDead() const { return dead_; }

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void SetMovement(MovementType type);
    void Scream();
    Routine RunningTimeout();

    Ref<AudioSource> audioSource_;
    bool isRunning_ = false;
    bool dead_ = false;
    RoutineHandle runningTimeout_;
};
