// The on-foot delivery rider: walks and turns from the on-foot controls on a
// capsule body, and shows what it carries (pizza box or bag) with the matching
// carrying pose of its rig (layer 0 box in hands, layer 1 bag).
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Animator;
class RigBuilder;
class Rigidbody;

class TpsController_Custom : public Component {
  public:
    Ref<GameObject> _pizzaProp;
    Ref<GameObject> _bagProp;
    Ref<RigBuilder> _rigBuilder;
    Ref<Animator> _animator;
    bool havingParcel = false;

    // The on-foot controls: y walks forward (negative: backward), x turns.
    Vec2 moveInput{0, 0};
    float walkSpeed = 3.0f;
    float backwardSpeed = 1.5f;
    float turnSpeed = 120.0f;  // degrees per second at full deflection

    void Hold_Pizza(bool hold);
    void Hold_Bag(bool hold);

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

  private:
    Ref<Rigidbody> body;
};
