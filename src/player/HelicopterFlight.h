// Our own simple helicopter flight: the collective lifts, the pedals yaw and
// the cyclic pushes forward. Gravity is off while the rotor is under the
// player's control, so letting go of every control hovers.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Rigidbody;

class HelicopterFlight : public Component {
  public:
    bool canControl = false;
    // -1..1 each, written by the flight overlay's buttons.
    float liftInput = 0;
    float yawInput = 0;
    float forwardInput = 0;

    float climbSpeed = 6;      // metres per second at full collective
    float cruiseSpeed = 18;    // metres per second at full cyclic
    float yawRate = 70;        // degrees per second at full pedal
    float responsiveness = 3;  // how quickly the body reaches the commanded speed, per second

    void Awake() override;
    void FixedUpdate() override;

  private:
    Ref<Rigidbody> body;
};
