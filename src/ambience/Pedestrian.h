// A pedestrian walking its loop: straight ahead at its pace, turning smoothly
// towards the waypoint it heads for, and on to the next one when it gets there.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

class Animator;
class PedestrianSystemManager;

class Pedestrian : public Component {
  public:
    enum MovementType { WALK = 0, RUN = 1 };

    MovementType movementType = WALK;
    Ref<GameObject> target;  // the waypoint it heads for
    float walkSpeed = 0.2f;
    float runSpeed = 0.2f;
    float rotationSpeed = 1;
    Ref<Animator> anim;
    // The template the manager made it from; empty for one put in the scene by hand.
    std::string templateName;

    // Removes it from the city once, however often it is asked.
    void DestroyPedestrian(PedestrianSystemManager* manager);
    bool isDestroyed() const { return isDestroyed_; }
    // Back in the city as new, after its manager kept it.
    void ReturnToCity();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    bool isDestroyed_ = false;
};
