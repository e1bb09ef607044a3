// Keeps its object where the traffic's player reference is (the live camera
// of the player's form), so a zone that must travel with the player does.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class TrafficSystem;

class FollowPlayerReference : public Component {
  public:
    Ref<TrafficSystem> traffic;

    void LateUpdate() override;
};
