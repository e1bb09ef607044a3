// Sends a pedestrian running when the player's rider or vehicle bumps into it:
// the player startles people, only traffic runs them down.
#pragma once

#include "platform/Component.h"

class PedestrianFright : public Component {
  public:
    void OnCollisionEnter(const Collision& collision) override;
};
