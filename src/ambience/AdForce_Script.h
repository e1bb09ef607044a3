// Gives a ragdoll one kick upwards as it appears.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class Rigidbody;

class AdForce_Script : public Component {
  public:
    Ref<Rigidbody> body;
    float forceAmount = 10;

    void Start() override;
};
