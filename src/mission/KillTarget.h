// Something in a level the player knocks down by running into it (a cardboard
// robber): each one counts a kill on the gameplay controller, once.
#pragma once

#include "platform/Component.h"

class KillTarget : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;

    bool knockedDown() const { return down; }

  private:
    bool down = false;
};
