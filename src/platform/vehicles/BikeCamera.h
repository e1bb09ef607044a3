// The motorbike's chase camera: follows its target bike and looks at the rider
// when one is set, so the view sits on the person rather than the frame.
#pragma once

#include "platform/Component.h"
#include "platform/camera/FollowRig.h"

class BikeController;
class GameObject;

class BikeCamera : public Component {
  public:
    FollowRig rig{4.5f, 2.0f, 1.2f, 7};

    BikeController* target() const { return target_.get(); }
    void SetTarget(BikeController* bike);  // null lets the camera rest
    GameObject* rider() const { return rider_.get(); }
    void SetRider(GameObject* rider) { rider_ = rider; }

    void LateUpdate() override;

  private:
    const Transform& Focus() const;

    Ref<BikeController> target_;
    Ref<GameObject> rider_;
};
