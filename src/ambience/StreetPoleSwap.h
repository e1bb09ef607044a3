// A standing street pole: knocked over by the player fast enough, it gives way
// to a loose copy that flies off, and stands again 7 seconds later.
#pragma once

#include "platform/Component.h"
#include "platform/Object.h"

class ReusableStreetPole;

class StreetPoleSwap : public Component {
  public:
    Ref<ReusableStreetPole> dynamicPole;
    float minHitSpeed = 6;
    float forceMultiplier = 6;
    float upwardForce = 0.5f;
    float torqueMultiplier = 8;

    void OnCollisionEnter(const Collision& collision) override;
    void ResetStatic();
    bool used() const { return used_; }

  private:
    bool used_ = false;
    bool noCopyLogged_ = false;
};
