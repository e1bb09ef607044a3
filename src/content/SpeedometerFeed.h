// Scene wiring for the speed gauge of a driving overlay: every frame it hands
// the gauge the speed of the vehicle the player is driving now, in km/h.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class SpeedBasedFill;

class SpeedometerFeed : public Component {
  public:
    enum class Vehicle { Van, Bike };

    Ref<SpeedBasedFill> gauge;
    Vehicle reads = Vehicle::Van;

    void Update() override;
};
