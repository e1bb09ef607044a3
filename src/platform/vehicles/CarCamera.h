// The van's chase camera. It follows its target car after every frame's
// movement; with no target (after a failure) it stays where it was.
#pragma once

#include "platform/Component.h"
#include "platform/camera/FollowRig.h"

class CarController;

class CarCamera : public Component {
  public:
    FollowRig rig;

    CarController* target() const { return target_.get(); }
    // Jumps behind a new target at once; null lets the camera rest.
    void SetTarget(CarController* car);

    void LateUpdate() override;

  private:
    Ref<CarController> target_;
};
